// Drawables through the real driver, read back from an offscreen target.

#include "EventLog.h"
#include "LogCapture.h"
#include "RenderTestKit.h"

#include "drawing/DrawingMessages.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "render/RenderMessages.h"
#include "DriverGL.h"


#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

constexpr float Pi = 3.14159265f;
const vec4 Red(1, 0, 0, 1);
const vec4 Green(0, 1, 0, 1);
const Rgb RedPixel{255, 0, 0};
const Rgb GreenPixel{0, 255, 0};
const Rgb Black{0, 0, 0};

// Each instance is shifted 20 units along x by gl_InstanceID. A triangle placed at x = -20
// therefore draws its copies at -20, 0 and 20.
const char* const RowStub =
    ":name \"row\"\n"
    ":input vec3 aPosition\n"
    ":global mat4 gTransformation\n"
    "SHADER {\n"
    "  gl_Position = vec4(aPosition + vec3(20.0 * float(gl_InstanceID), 0.0, 0.0), 1.0) * gTransformation;\n"
    "}\n";

// Samples both textures at their centre and adds them. A red and a blue texel sum to (255, 0,
// 255).
const char* const TwoTexturesStub = ":name \"two\"\n"
                                    ":param sampler2D first\n"
                                    ":param sampler2D second\n"
                                    ":output vec4 fragColor\n"
                                    "SHADER {\n"
                                    "  fragColor = texture(first, vec2(0.5)) + texture(second, vec2(0.5));\n"
                                    "}\n";

// Uses a name that is declared nowhere, so a pass built from this stub fails.
const char* const BrokenStub = ":name \"broken\"\n"
                               ":output vec4 fragColor\n"
                               "SHADER {\n"
                               "  fragColor = nothingOfThisName;\n"
                               "}\n";

// Reads a vertex input without letting the compiler drop it: an input left
// at its constant (0, 0, 0, 1) adds nothing.
const char* const NormalStub = ":name \"normal\"\n"
                               ":input vec3 aPosition\n"
                               ":input vec3 aNormal\n"
                               ":global mat4 gTransformation\n"
                               "SHADER {\n"
                               "  gl_Position = vec4(aPosition + step(100.0, abs(aNormal)), 1.0) * gTransformation;\n"
                               "}\n";

// Shaped like NormalStub, but its second input has a name the driver does not recognise. The test
// expects a log line for it and no enabled array.
const char* const WeirdStub = ":name \"weird\"\n"
                              ":input vec3 aPosition\n"
                              ":input vec3 aWeird\n"
                              ":global mat4 gTransformation\n"
                              "SHADER {\n"
                              "  gl_Position = vec4(aPosition + step(100.0, abs(aWeird)), 1.0) * gTransformation;\n"
                              "}\n";

// Allows 8 levels per channel for rounding between the float colour written and the bytes read
// back.
bool Near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

// Interleaves a position-only triangle with `extra` further floats per vertex.
std::vector<float> Widen(const std::vector<float>& positions, int extra, float value) {
    std::vector<float> out;
    // The loop runs per whole vertex, and leftover floats short of three are dropped. For example,
    // 9 positions with extra 2 and value 0.5 give 15 floats: x, y, z, 0.5, 0.5 for each vertex.
    for (std::size_t v = 0; v + 2 < positions.size(); v += 3) {
        out.insert(out.end(), positions.begin() + static_cast<long>(v), positions.begin() + static_cast<long>(v) + 3);
        out.insert(out.end(), static_cast<std::size_t>(extra), value);
    }
    return out;
}

// The engine never releases texture records; a test gives its own back.
struct TestTexture {
    // Makes a 1×1 RGBA8 texture from four bytes. The destructor deletes the GPU texture through
    // the current Device and then the record. Copying is deleted so that neither is freed twice.
    explicit TestTexture(const unsigned char (&bgra)[4])
        : record(Resources->CreateTexture(1, 1, TextureFormatRGBA8, bgra)) {}
    ~TestTexture() {
        Device->DeleteTexture(record->texture);
        delete record;
    }
    TestTexture(const TestTexture&) = delete;
    TestTexture& operator=(const TestTexture&) = delete;
    Texture* record;
};

// Asks OpenGL directly whether the vertex array at this location is enabled. This is independent
// of what the recording device wrote down.
bool ArrayEnabled(int location) {
    GLint enabled = 0;
    glGetVertexAttribiv(static_cast<GLuint>(location), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled != 0;
}

}  // namespace

using DrawTest = RenderGLTest;

// Exactly one draw of 3 vertices, one instance, as triangles. The screen centre stays black
// because the triangle sits at (20, 10), away from the origin.
TEST_F(DrawTest, ATriangleLandsWhereTheDefaultCameraProjectsIt) {
    PaintedTriangle red(Red, vec3(20, 10, 0));
    RenderWithDefaultCamera({red.drawable.get()});

    const Coverage seen = Find(RedPixel);
    const vec2 expected = Projected(20, 10);
    EXPECT_GT(seen.count, 10);
    EXPECT_NEAR(seen.x, expected.x, 1.0);
    EXPECT_NEAR(seen.y, expected.y, 1.0);
    EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), Black));

    ASSERT_EQ(device->draws.size(), 1u);
    EXPECT_EQ(device->draws[0].count, 3);
    EXPECT_EQ(device->draws[0].instanceCount, 1);
    EXPECT_EQ(device->draws[0].primitive, PrimitiveTriangles);
}

TEST_F(DrawTest, MoveAndRotatePlaceTheDrawableAndItsChildren) {
    PaintedTriangle parent(Red, vec3(0, 0, 0));
    PaintedTriangle child(Green, vec3(0, 0, 0));
    parent.drawable->GetRotateSlot().GetDefault().SetValue(vec3(0, 0, Pi / 2));
    parent.drawable->GetMoveSlot().GetDefault().SetValue(vec3(10, 0, 0));
    child.drawable->GetMoveSlot().GetDefault().SetValue(vec3(10, 0, 0));
    parent.drawable->GetChildrenSlot().Connect(child.drawable.get());

    RenderWithDefaultCamera({parent.drawable.get()});
    // The parent's origin lands at (0, 10); the child, moved 10 further in the
    // parent's rotated frame, at (0, 20).
    const Coverage red = Find(RedPixel);
    const Coverage green = Find(GreenPixel);
    EXPECT_GT(red.count, 10);
    EXPECT_GT(green.count, 10);
    EXPECT_NEAR(red.x, Projected(0, 10).x, 1.0);
    EXPECT_NEAR(red.y, Projected(0, 10).y, 1.0);
    EXPECT_NEAR(green.x, Projected(0, 20).x, 1.0);
    EXPECT_NEAR(green.y, Projected(0, 20).y, 1.0);

    // A parent drawn as a line strip still has its children drawn as triangles.
    device->Forget();
    // Renders the parent directly, with globals filled from a fresh camera, to pass a primitive
    // other than triangles. The second recorded draw shows that the child does not inherit it.
    Camera camera;
    GlobalUniformBlock block{};
    camera.FillGlobals(block, vec2(Width, Height));
    parent.drawable->Render(block, PrimitiveLineStrip);
    ASSERT_EQ(device->draws.size(), 2u);
    EXPECT_EQ(device->draws[0].primitive, PrimitiveLineStrip);
    EXPECT_EQ(device->draws[1].primitive, PrimitiveTriangles);
}

TEST_F(DrawTest, InstancesDrawThatManyCopiesInOneDraw) {
    struct Case {
        float instances;
        int count;
    };
    // A fractional count is truncated (2.9 draws 2). Zero, negative and NaN counts all draw no
    // copies, yet each case still records one draw call.
    const Case cases[] = {{2.9f, 2}, {1.0f, 1}, {0.0f, 0}, {-1.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    PaintedTriangle row(Red, vec3(-20, 0, 0), RowStub);
    for (const Case& c : cases) {
        ClearTarget();
        device->Forget();
        row.drawable->GetInstancesSlot().GetDefault().SetValue(c.instances);
        RenderWithDefaultCamera({row.drawable.get()});
        ASSERT_EQ(device->draws.size(), 1u) << c.instances;
        EXPECT_EQ(device->draws[0].instanceCount, c.count) << c.instances;
        for (int k = 0; k < 3; ++k) {
            const vec2 at = Projected(-20.0f + 20.0f * static_cast<float>(k), 0);
            // Copy k is at x = -20 + 20k. It must show red exactly when k is below the expected
            // count, e.g. for 2.9 copies 0 and 1 are red and copy 2 is not.
            EXPECT_EQ(Near(Pixel(static_cast<int>(at.x), static_cast<int>(at.y)), RedPixel), k < c.count)
                << "instance " << k << " of " << c.instances;
        }
    }
}

TEST_F(DrawTest, TexturesFeedTheSamplersOnTheirOwnUnits) {
    static const unsigned char red[4] = {0, 0, 255, 255};  // B, G, R, A
    static const unsigned char blue[4] = {255, 0, 0, 255};
    const TestTexture redTexture(red);
    const TestTexture blueTexture(blue);
    StaticValueNode<NodeTypes::Texture> first(redTexture.record);
    StaticValueNode<NodeTypes::Texture> second(blueTexture.record);
    PaintedTriangle quad(Red, vec3(0, 0, 0), PlaceStub, TwoTexturesStub, 20.0f);
    ASSERT_TRUE(quad.fragment->GetParamSlot("first")->Connect(&first));
    ASSERT_TRUE(quad.fragment->GetParamSlot("second")->Connect(&second));

    RenderWithDefaultCamera({quad.drawable.get()});
    const vec2 centre = Projected(0, 0);
    EXPECT_TRUE(Near(Pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), Rgb{255, 0, 255}));
    const auto& bindings = quad.pass->GetTextureBindings();
    ASSERT_EQ(bindings.size(), 2u);
    // Compared as a set, so the test checks that both nodes feed a sampler but not which unit each
    // took.
    const std::set<Node*> fed{bindings[0].node, bindings[1].node};
    EXPECT_EQ(fed, (std::set<Node*>{&first, &second}));

    // A texture node holding no texture binds texture 0, which samples black.
    second.SetValue(nullptr);
    ClearTarget();
    RenderWithDefaultCamera({quad.drawable.get()});
    EXPECT_TRUE(Near(Pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), RedPixel));
}

// A new colour raises one RenderChanged through the material slot. The next frame is green with
// still a single shader build, so the uniform was updated in place. Editing the stub's source then
// forces a second build and deletes the first program.
TEST_F(DrawTest, AValueChangeReachesTheUniformWithoutARebuildAndAStubEditRebuilds) {
    LogCapture log;
    PaintedTriangle kit(Red, vec3(0, 0, 0), PlaceStub, PaintStub, 20.0f);
    const vec2 centre = Projected(0, 0);
    auto centrePixel = [&] { return Pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)); };
    RenderWithDefaultCamera({kit.drawable.get()});
    EXPECT_TRUE(Near(centrePixel(), RedPixel));
    const unsigned int first = static_cast<unsigned int>(kit.pass->GetProgram());

    EventLog heard(*kit.drawable);
    kit.colour->SetValue(Green);
    EXPECT_EQ(heard.Count(RenderChanged, &kit.drawable->GetMaterialSlot()), 1);
    ClearTarget();
    RenderWithDefaultCamera({kit.drawable.get()});
    EXPECT_TRUE(Near(centrePixel(), GreenPixel));
    EXPECT_EQ(device->shaderBuilds, 1);

    std::string halved = PaintStub;
    // 19 is the length of "fragColor = colour;". Halving green gives 0.5·255, read back as about
    // 128.
    halved.replace(halved.find("fragColor = colour;"), 19, "fragColor = vec4(colour.rgb * 0.5, 1.0);");
    kit.fragment->GetSourceSlot().GetDefault().SetValue(halved);
    ClearTarget();
    RenderWithDefaultCamera({kit.drawable.get()});
    EXPECT_TRUE(Near(centrePixel(), Rgb{0, 128, 0}));
    EXPECT_EQ(device->shaderBuilds, 2);
    EXPECT_EQ(device->deletedPrograms, std::vector<unsigned int>{first});
    const unsigned int second = static_cast<unsigned int>(kit.pass->GetProgram());
    // The old name is gone, unless the driver handed it out again.
    EXPECT_TRUE(second == first || !glIsProgram(first));
}

TEST_F(DrawTest, ChildrenDrawUnlessTheParentMaterialHasNoPass) {
    struct Case {
        const char* name;
        void (*spoil)(PaintedTriangle&);
        bool childDrawn;
    };
    // Each case spoils the parent so that its own draw cannot happen. The child beside it still
    // draws, except when the material has no solid pass at all.
    const Case cases[] = {
        {"pass failing to build",
         [](PaintedTriangle& p) { p.fragment->GetSourceSlot().GetDefault().SetValue(BrokenStub); }, true},
        {"no material", [](PaintedTriangle& p) { p.drawable->GetMaterialSlot().Connect(nullptr); }, true},
        {"mesh holding no buffer", [](PaintedTriangle& p) { p.mesh->SetVertexBuffer(nullptr); }, true},
        {"mesh buffer without format",
         [](PaintedTriangle& p) { p.mesh->SetVertexBuffer(Resources->CreateVertexBuffer()); }, true},
        {"mesh buffer without GPU storage",
         [](PaintedTriangle& p) {
             // A buffer that has a format but no vertex data stored for the device.
             VertexBuffer* empty = Resources->CreateVertexBuffer();
             empty->SetFormat(Resources->GetVertexFormat(1), 0);
             p.mesh->SetVertexBuffer(empty);
         },
         true},
        {"material without pass", [](PaintedTriangle& p) { p.material->GetSolidPassSlot().Connect(nullptr); }, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        PaintedTriangle parent(Red, vec3(-15, 0, 0));
        PaintedTriangle child(Green, vec3(15, 0, 0));
        parent.drawable->GetChildrenSlot().Connect(child.drawable.get());
        c.spoil(parent);
        ClearTarget();
        RenderWithDefaultCamera({parent.drawable.get()});
        EXPECT_EQ(Find(RedPixel).count, 0) << c.name;
        EXPECT_EQ(Find(GreenPixel).count > 0, c.childDrawn) << c.name;
        // Only the child's draw reaches the device.
        EXPECT_EQ(device->draws.size(), c.childDrawn ? 1u : 0u) << c.name;
        // Clears the recorded draws so the next case counts from zero.
        device->Forget();
    }
}

// Two frames but one build: a pass that failed is not compiled again each frame, and nothing is
// drawn.
TEST_F(DrawTest, AFailedPassIsNotRebuiltEveryFrame) {
    LogCapture log;
    PaintedTriangle broken(Red, vec3(0, 0, 0), PlaceStub, BrokenStub);
    RenderWithDefaultCamera({broken.drawable.get()});
    RenderWithDefaultCamera({broken.drawable.get()});
    EXPECT_TRUE(log.Has(MessageLine(RenderMessages::MissingShaderResult)));
    EXPECT_EQ(device->shaderBuilds, 1);
    EXPECT_TRUE(device->draws.empty());
}

// The mesh carries positions and texture coordinates but no normals. The pass still reads aNormal,
// whose location must stay disabled while the triangle draws as usual.
TEST_F(DrawTest, AnAttributeTheMeshLacksIsLeftOutAndTheDrawGoesOn) {
    PaintedTriangle kit(Red, vec3(0, 0, 0), NormalStub, PaintStub, 20.0f);
    kit.mesh->SetVertexBuffer(nullptr);
    auto textured = MakeMesh(3, Widen(Triangle(vec3(0, 0, 0), 20.0f), 2, 0.5f));  // position and texcoord
    kit.drawable->GetMeshSlot().Connect(textured.get());

    RenderWithDefaultCamera({kit.drawable.get()});
    ASSERT_TRUE(kit.pass->IsValid());
    const auto& attributes = kit.pass->GetAttributes();
    auto normal =
        std::find_if(attributes.begin(), attributes.end(), [](const AttributeInfo& a) { return a.name == "aNormal"; });
    ASSERT_NE(normal, attributes.end());
    EXPECT_EQ(std::count(device->enabledLocations.begin(), device->enabledLocations.end(), normal->location), 0);
    EXPECT_FALSE(ArrayEnabled(normal->location));
    ASSERT_EQ(device->draws.size(), 1u);
    EXPECT_GT(Find(RedPixel).count, 10);
}

// The first draw enables two arrays, position and normal. After a draw of a mesh without normals,
// only the locations that draw's pass uses may remain enabled.
TEST_F(DrawTest, ArraysAnEarlierDrawEnabledAreDisabledWhenUnused) {
    PaintedTriangle withNormals(Red, vec3(-15, 0, 0), NormalStub);
    withNormals.mesh->SetVertexBuffer(nullptr);
    auto normalMesh = MakeMesh(5, Widen(Triangle(vec3(-15, 0, 0), 4.0f), 3, 0.0f));  // position and normal
    withNormals.drawable->GetMeshSlot().Connect(normalMesh.get());
    PaintedTriangle plain(Green, vec3(15, 0, 0));

    RenderWithDefaultCamera({withNormals.drawable.get()});
    std::set<int> earlier;
    for (const AttributeInfo& a : withNormals.pass->GetAttributes()) {
        earlier.insert(a.location);
        EXPECT_TRUE(ArrayEnabled(a.location)) << a.name;
    }
    ASSERT_EQ(earlier.size(), 2u);

    RenderWithDefaultCamera({plain.drawable.get()});
    std::set<int> used;
    for (const AttributeInfo& a : plain.pass->GetAttributes())
        used.insert(a.location);
    // 16 is the least number of vertex attributes OpenGL guarantees, so every location a driver
    // must offer is checked.
    for (int location = 0; location < 16; ++location)
        EXPECT_EQ(ArrayEnabled(location), used.count(location) == 1) << "location " << location;
    EXPECT_GT(Find(RedPixel).count, 0);
    EXPECT_GT(Find(GreenPixel).count, 0);
}

// The unrecognised input is logged by name and never given an array, while the triangle still
// draws.
TEST_F(DrawTest, AnUnrecognisedVertexInputIsNeverPointed) {
    LogCapture log;
    PaintedTriangle kit(Red, vec3(0, 0, 0), WeirdStub, PaintStub, 20.0f);
    RenderWithDefaultCamera({kit.drawable.get()});
    EXPECT_TRUE(log.Has(MessageLine(DrawingMessages::UnknownVertexAttribute, "aWeird")));
    const auto& attributes = kit.pass->GetAttributes();
    auto weird =
        std::find_if(attributes.begin(), attributes.end(), [](const AttributeInfo& a) { return a.name == "aWeird"; });
    ASSERT_NE(weird, attributes.end());
    EXPECT_EQ(std::count(device->enabledLocations.begin(), device->enabledLocations.end(), weird->location), 0);
    EXPECT_FALSE(ArrayEnabled(weird->location));
    EXPECT_GT(Find(RedPixel).count, 10);
}
