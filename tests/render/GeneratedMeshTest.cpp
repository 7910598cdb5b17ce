// Generated meshes through the real driver: what reaches the vertex shader
// is the shape's four attributes, and setting a shape again remakes the mesh
// and tells the drawable.

#include "EventLog.h"
#include "RenderTestKit.h"

#include "drawing/VertexBuffer.h"
#include "render/GeneratedMeshNode.h"

#include <cmath>

namespace {

// The screen quad straight into clip space, its attributes as colours: red
// and green the texture coordinate, blue the normal's z, and the binormal's
// y in alpha (the target is opaque: alpha blending by it shows as a scale).
const char* const AttributesVertex = ":name \"attributes vertex\"\n"
                                     ":input vec3 aPosition\n"
                                     ":input vec2 aTexCoord\n"
                                     ":input vec3 aNormal\n"
                                     ":input vec3 aBinormal\n"
                                     ":output vec2 vUV\n"
                                     ":output float vFacing\n"
                                     "SHADER {\n"
                                     "  vUV = aTexCoord;\n"
                                     "  vFacing = aNormal.z * aBinormal.y;\n"
                                     "  gl_Position = vec4(aPosition, 1.0);\n"
                                     "}\n";
const char* const AttributesFragment = ":name \"attributes\"\n"
                                       ":input vec2 vUV\n"
                                       ":input float vFacing\n"
                                       ":output vec4 fragColor\n"
                                       "SHADER {\n"
                                       "  fragColor = vec4(vUV, vFacing, 1.0);\n"
                                       "}\n";

struct QuadDrawing {
    QuadDrawing() {
        vertex = MakeStub(AttributesVertex);
        fragment = MakeStub(AttributesFragment);
        pass->GetVertexShaderSlot().Connect(vertex.get());
        pass->GetFragmentShaderSlot().Connect(fragment.get());
        material->GetSolidPassSlot().Connect(pass.get());
        drawable->GetMeshSlot().Connect(&quad);
        drawable->GetMaterialSlot().Connect(material.get());
    }

    ScreenQuadNode quad;
    std::unique_ptr<StubNode> vertex;
    std::unique_ptr<StubNode> fragment;
    std::unique_ptr<Pass> pass = std::make_unique<Pass>();
    std::unique_ptr<Material> material = std::make_unique<Material>();
    std::unique_ptr<Drawable> drawable = std::make_unique<Drawable>();
};

using GeneratedMeshGLTest = RenderGLTest;

}  // namespace

TEST_F(GeneratedMeshGLTest, AScreenQuadFillsTheTargetWithItsAttributesInTheirPlaces) {
    QuadDrawing drawing;
    drawing.quad.SetShape({});
    RenderWithDefaultCamera({drawing.drawable.get()});
    // Pixel centres: the texture coordinate at the centre of pixel (x, y).
    auto expected = [](int x, int y) {
        return Rgb{static_cast<int>(std::lround((x + 0.5) / Width * 255)),
                   static_cast<int>(std::lround((y + 0.5) / Height * 255)), 255};
    };
    for (const auto& [x, y] : {std::pair{0, 0}, {Width - 1, 0}, {0, Height - 1}, {Width - 1, Height - 1}, {80, 45}}) {
        const Rgb pixel = Pixel(x, y);
        const Rgb want = expected(x, y);
        EXPECT_NEAR(pixel.r, want.r, 2) << x << ", " << y;
        EXPECT_NEAR(pixel.g, want.g, 2) << x << ", " << y;
        EXPECT_EQ(pixel.b, 255) << x << ", " << y;
    }
}

TEST_F(GeneratedMeshGLTest, SettingAShapeAgainRemakesTheMeshAndTellsTheDrawable) {
    SphereMeshNode sphere;
    Drawable drawable;
    drawable.GetMeshSlot().Connect(&sphere);
    EventLog heard(drawable);

    sphere.SetShape({1.0f, 8, 4});
    ASSERT_NE(sphere.GetVertexBuffer(), nullptr);
    EXPECT_EQ(sphere.GetVertexBuffer()->VertexCount(), VertexCountOf(SphereShape{1.0f, 8, 4}));
    EXPECT_EQ(sphere.GetVertexBuffer()->Format()->Mask(), ShapeVertexMask);
    EXPECT_EQ(heard.Count(ValueChanged, &drawable.GetMeshSlot()), 1);

    sphere.SetShape({1.0f, 16, 8});
    EXPECT_EQ(sphere.GetVertexBuffer()->VertexCount(), VertexCountOf(SphereShape{1.0f, 16, 8}));
    EXPECT_EQ(heard.Count(ValueChanged, &drawable.GetMeshSlot()), 2);
}
