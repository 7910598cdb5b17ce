#pragma once
// The look shared by every scene: one palette (ink, violet, magenta, coral,
// amber, cream and a cyan accent), one lighting model (a warm key light from
// the upper left of the camera, a violet-to-teal hemisphere ambient, a
// magenta rim), one fog and one vignette, plus the node patterns every
// document repeats (stub, pass + material, drawable, camera, scene).
//
// Lighting works in view space because drawables fold their placement into
// gView: no separate model matrix reaches the shaders.

#include <string>
#include <vector>

#include "tools/author/DocumentBuilder.h"
#include "tools/author/FontAtlas.h"
#include "tools/author/Image.h"
#include "tools/author/MeshBuilder.h"
#include "tools/author/StubSource.h"

namespace author {

// Things several documents share, made once per run.
struct Assets {
    const FontAtlas& font;
    const Image& noise;
};

// The font atlas every text of the show is drawn with.
inline constexpr const char* kFontCharacters =
    " !\"'&(),-./0123456789:?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kFontPixelSize = 48;
constexpr int kFontSpread = 6;
constexpr int kFontAtlasSize = 512;

NodeId AddStub(DocumentBuilder& doc, const std::string& source, const std::string& name = {});
NodeId AddMesh(DocumentBuilder& doc, const Mesh& mesh, const std::string& name = {});
NodeId AddTexture(DocumentBuilder& doc, const Image& image, const std::string& name = {});
NodeId AddFloat(DocumentBuilder& doc, float value, const std::string& name = {});
NodeId AddTime(DocumentBuilder& doc, const std::string& name = {});
// A Pass with the two stubs and a Material holding it; returns the material.
NodeId AddMaterial(DocumentBuilder& doc, NodeId vertexStub, NodeId fragmentStub, const std::string& name = {});
// A drawable; mesh and material may be 0 for a pure grouping node.
NodeId AddDrawable(DocumentBuilder& doc, const std::string& name, NodeId mesh, NodeId material);
NodeId AddCamera(DocumentBuilder& doc, const std::string& name, float distance, const vec3& orientation,
                 float fieldOfView = 1.0471976f, float nearZ = 1.0f, float farZ = 1000.0f);
NodeId AddScene(DocumentBuilder& doc, NodeId camera, const std::vector<NodeId>& drawables);

// Inserts GLSL helper functions between a stub's metadata lines and its
// "SHADER {" body, where the function that calls them can see them.
std::string WithHelpers(const std::string& stub, const std::string& helpers);
// A root fragment stub with the style's helper functions (one copy per
// stage, since helpers may be defined only once per shader): the lighting
// (stPalette, stCool, stShade, stFog, stPlace, stFinish, from
// stubs/style/lighting.glsl), the text (stText, stubs/style/text.glsl), and
// any extra helpers, such as the integer hashes of stubs/style/hash.glsl.
std::string LitFragmentStub(const std::string& stub, const std::string& extraHelpers = {});

}  // namespace author
