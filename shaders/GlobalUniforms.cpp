#include "shaders/GlobalUniforms.h"

#include "shaders/StubMetadata.h"

namespace Shaders {

const NameTableEntry GlobalUniforms[] = {
    {"gTime", 0},
    {"gView", 1},
    {"gProjection", 2},
    {"gTransformation", 3},
    {"gNoiseMapSize", 4},
    {"gNoiseMapSizeRecip", 5},
    {"gRenderTargetSize", 6},
    {"gRenderTargetSizeRecip", 7},
    {"gViewportSize", 8},
    {"gPixelSize", 9},
    {"gDiffuseColor", 10},
    {"gAmbientColor", 11},
    {"gDepthBias", 12},
    {"", -1},
};

const std::int32_t GlobalUniformTypes[GlobalUniformCount] = {
    StubTypeFloat, StubTypeMat4, StubTypeMat4, StubTypeMat4, StubTypeVec2, StubTypeVec2,  StubTypeVec2,
    StubTypeVec2,  StubTypeVec2, StubTypeVec2, StubTypeVec4, StubTypeVec4, StubTypeFloat,
};

const char* const GlobalUniformSources[GlobalUniformCount] = {
    "the scene: the time it is rendered at, in seconds (a part's local time: show time minus the part's start)",
    "the camera: world to view; each drawable folds in its Move and Rotate for itself and its children",
    "the camera: view to clip, the perspective of its field of view and the target's shape",
    "the camera: gProjection * gView, recomputed by each drawable that moves or turns",
    "nobody: (0, 0)",
    "nobody: (0, 0)",
    "the camera: the target's width and height in pixels",
    "the camera: 1 / the target's width and height",
    "the scene: the target's width and height in pixels",
    "the scene: the size of one pixel of the target, 1 / its width and height",
    "nobody: (0, 0, 0, 0)",
    "nobody: (0, 0, 0, 0)",
    "nobody: 0",
};

}  // namespace Shaders
