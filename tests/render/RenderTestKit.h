#pragma once
// Shared pieces of the render node tests: one hidden OpenGL context and
// engine for the whole program (the device wrapped in a RecordingDevice), an
// offscreen target that tests read back, and small graphs built in code.

#include "RecordingDevice.h"

#include "base/Math.h"
#include "nodes/ValueNode.h"
#include "render/Camera.h"
#include "render/Drawable.h"
#include "render/Material.h"
#include "render/MeshNode.h"
#include "render/Pass.h"
#include "render/SceneNode.h"
#include "shaders/StubNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Null when no OpenGL context could be opened.
RecordingDevice* Recorder();
// The OpenGL device the recorder passes calls to.
DrawingAPI* RealDevice();

// The stub text becomes the node's source (and is analysed at once).
std::unique_ptr<StubNode> MakeStub(const std::string& text);
// Writes the default of a value parameter slot of a stub.
void SetParam(StubNode& stub, const std::string& name, const vec4& value);
// A static mesh of the given format mask holding the floats (vertex after vertex).
std::unique_ptr<StaticMeshNode> MakeMesh(int mask, const std::vector<float>& floats);
// Position-only triangle whose centroid is `centre`, `size` units wide.
std::vector<float> Triangle(const vec3& centre, float size);

// Vertex stub: aPosition through gTransformation.
extern const char* const PlaceStub;
// Fragment stub: the flat colour of its vec4 parameter "colour".
extern const char* const PaintStub;

// One drawable drawing a flat-coloured triangle through its own pass.
struct PaintedTriangle {
    PaintedTriangle(const vec4& rgba, const vec3& centre, const char* vertexText = PlaceStub,
                    const char* fragmentText = PaintStub, float size = 4.0f);

    std::unique_ptr<StubNode> vertex;
    std::unique_ptr<StubNode> fragment;
    std::unique_ptr<StaticValueNode<NodeTypes::Vec4>> colour;
    std::unique_ptr<Pass> pass;
    std::unique_ptr<Material> material;
    std::unique_ptr<StaticMeshNode> mesh;
    std::unique_ptr<Drawable> drawable;
};

struct Rgb {
    int r, g, b;
};

// The pixels of one colour found in the target: how many and their centre.
struct Coverage {
    int count = 0;
    double x = 0.0;  // pixels from the left
    double y = 0.0;  // pixels from the bottom
};

// A test with the engine and a cleared Width x Height colour and depth target
// bound; the recorder starts empty.
class RenderGLTest : public ::testing::Test {
protected:
    static constexpr int Width = 160;
    static constexpr int Height = 90;

    void SetUp() override;
    void TearDown() override;

    void ClearTarget();
    Rgb Pixel(int x, int y) const;
    // Pixels within 8 levels of rgb in every channel.
    Coverage Find(const Rgb& rgb) const;
    // Where the default camera (distance 50, 60 degrees, target aspect)
    // projects a point of the z = 0 plane, in pixels.
    static vec2 Projected(float x, float y);

    // Renders a scene with a default camera and the given drawables.
    void RenderWithDefaultCamera(const std::vector<Drawable*>& drawables);

    RecordingDevice* device = nullptr;

private:
    unsigned int framebuffer = 0;
    unsigned int colourBuffer = 0;
    unsigned int depthBuffer = 0;
};
