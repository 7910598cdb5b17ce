/*
 * Builds one engine for the whole test program on first use: it opens a small window, starts the
 * engine, and replaces the global Device with a RecordingDevice that wraps the real one. The
 * helpers build shader stubs from text, position-only meshes and triangles. PaintedTriangle wires
 * vertex and fragment stubs into a pass, the pass into a material, and the material and mesh into
 * a drawable. RenderGLTest gives each test its own framebuffer bound for drawing and reads pixels
 * back from it. Recorder() must succeed before anything that uses Resources or the GL calls.
 */
#include "RenderTestKit.h"

#include "DriverGL.h"
#include "drawing/DrawingOpenGL.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "platform/Window.h"

#include <cmath>
#include <cstdlib>

namespace {

struct TestEngine {
    TestEngine() {
        window = PlatformWindow::Open({64, 64, false, true});
        // Without a window, real and recorder stay null, so Recorder() returns null and each
        // fixture fails in SetUp.
        if (window == nullptr)
            return;
        StartEngine(&PlatformWindow::GLEntryPoint);
        real = Device;
        recorder = std::make_unique<RecordingDevice>(*real);
        // From here on, all engine drawing passes through the recorder.
        Device = recorder.get();
    }
    ~TestEngine() {
        if (real == nullptr)
            return;
        // The real device is put back before StopEngine, so shutdown does not go through the
        // recorder, which is destroyed after this body.
        Device = real;
        StopEngine();
    }

    std::unique_ptr<PlatformWindow> window;
    DrawingAPI* real = nullptr;
    std::unique_ptr<RecordingDevice> recorder;
};

TestEngine& Engine() {
    // Built on the first call and destroyed at program exit, so every test shares one context and
    // one recorder.
    static TestEngine engine;
    return engine;
}

}  // namespace

RecordingDevice* Recorder() { return Engine().recorder.get(); }

DrawingAPI* RealDevice() { return Engine().real; }

const char* const PlaceStub = ":name \"place\"\n"
                              ":input vec3 aPosition\n"
                              ":global mat4 gTransformation\n"
                              "SHADER {\n"
                              "  gl_Position = vec4(aPosition, 1.0) * gTransformation;\n"
                              "}\n";

const char* const PaintStub = ":name \"paint\"\n"
                              ":param vec4 colour\n"
                              ":output vec4 fragColor\n"
                              "SHADER {\n"
                              "  fragColor = colour;\n"
                              "}\n";

std::unique_ptr<StubNode> MakeStub(const std::string& text) {
    auto stub = std::make_unique<StubNode>();
    stub->GetSourceSlot().GetDefault().SetValue(text);
    return stub;
}

void SetParam(StubNode& stub, const std::string& name, const vec4& value) {
    // The cast is null when the parameter is missing or is not a vec4 value slot; ASSERT then
    // returns from this void helper.
    auto* slot = dynamic_cast<ValueSlot<NodeTypes::Vec4>*>(stub.GetParamSlot(name));
    ASSERT_NE(slot, nullptr) << name;
    slot->GetDefault().SetValue(value);
}

std::unique_ptr<StaticMeshNode> MakeMesh(int mask, const std::vector<float>& floats) {
    const VertexFormat* format = Resources->GetVertexFormat(mask);
    VertexBuffer* buffer = Resources->CreateVertexBuffer();
    // The vertex count is the byte size divided by the format's stride, using integer division:
    // nine floats are 36 bytes, which gives 3 vertices if the stride is 12.
    buffer->SetFormat(format, static_cast<int>(floats.size() * sizeof(float)) / format->Stride());
    buffer->Upload(floats.data());
    auto mesh = std::make_unique<StaticMeshNode>();
    mesh->SetVertexBuffer(buffer);
    return mesh;
}

std::vector<float> Triangle(const vec3& c, float size) {
    const float h = size / 2.0f;
    // For centre (0,0,0) and size 4 the vertices are (-2,-4/3), (2,-4/3) and (0,8/3); their y
    // values average to 0, so the centroid is the centre.
    return {c.x - h, c.y - size / 3.0f, c.z, c.x + h, c.y - size / 3.0f, c.z, c.x, c.y + 2.0f * size / 3.0f, c.z};
}

PaintedTriangle::PaintedTriangle(const vec4& rgba, const vec3& centre, const char* vertexText, const char* fragmentText,
                                 float size)
    : vertex(MakeStub(vertexText)), fragment(MakeStub(fragmentText)),
      colour(std::make_unique<StaticValueNode<NodeTypes::Vec4>>(rgba)), pass(std::make_unique<Pass>()),
      material(std::make_unique<Material>()), mesh(MakeMesh(1, Triangle(centre, size))),
      drawable(std::make_unique<Drawable>()) {
    // The colour is wired only when the fragment text declares a "colour" parameter; other
    // fragment stubs leave it unconnected.
    if (Slot* slot = fragment->GetParamSlot("colour"))
        slot->Connect(colour.get());
    pass->GetVertexShaderSlot().Connect(vertex.get());
    pass->GetFragmentShaderSlot().Connect(fragment.get());
    material->GetSolidPassSlot().Connect(pass.get());
    drawable->GetMeshSlot().Connect(mesh.get());
    drawable->GetMaterialSlot().Connect(material.get());
}

void RenderGLTest::SetUp() {
    device = Recorder();
    // If this assertion fails, device stays null and TearDown returns early, because no
    // framebuffer was made.
    ASSERT_NE(device, nullptr) << "no OpenGL context: run under a display or xvfb-run";
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colourBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Width, Height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    device->SetViewport(0, 0, Width, Height, 0.0f, 1.0f);
    ClearTarget();
    // The recorder is shared by all tests, so this empties whatever earlier tests or engine setup
    // recorded.
    device->Forget();
}

void RenderGLTest::TearDown() {
    if (device == nullptr)
        return;
    // Rebinding the default framebuffer before deleting leaves no deleted name bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colourBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
}

void RenderGLTest::ClearTarget() { device->Clear(true, true, 0x000000); }

Rgb RenderGLTest::Pixel(int x, int y) const {
    unsigned char p[4] = {};
    // Reads RGBA with the origin at the bottom left and drops the alpha.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

Coverage RenderGLTest::Find(const Rgb& rgb) const {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(Width) * Height * 4);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Coverage found;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
            // A pixel matches when each channel is within 8 levels, for example (250,3,0) matches
            // Rgb{255,0,0}.
            if (std::abs(p[0] - rgb.r) <= 8 && std::abs(p[1] - rgb.g) <= 8 && std::abs(p[2] - rgb.b) <= 8) {
                ++found.count;
                // Adding 0.5 uses the pixel centre, so a single match at (3,4) gives the centre
                // (3.5,4.5).
                found.x += x + 0.5;
                found.y += y + 0.5;
            }
        }
    }
    // With no match, count stays 0 and x and y stay 0 instead of being divided by zero.
    if (found.count > 0) {
        found.x /= found.count;
        found.y /= found.count;
    }
    return found;
}

vec2 RenderGLTest::Projected(float x, float y) {
    // At 50 units a 60 degree field shows 50 * tan(30 degrees) above and below the centre.
    const double halfHeight = 50.0 * std::tan(3.14159265358979 / 6.0);
    // halfHeight ≈ 28.87 and halfWidth ≈ 28.87 * 160/90 ≈ 51.32, so Projected(0,0) is (80,45) and
    // Projected(20,0).x ≈ 111.2.
    const double halfWidth = halfHeight * Width / Height;
    return vec2(static_cast<float>((x / halfWidth + 1.0) / 2.0 * Width),
                static_cast<float>((y / halfHeight + 1.0) / 2.0 * Height));
}

void RenderGLTest::RenderWithDefaultCamera(const std::vector<Drawable*>& drawables) {
    Camera camera;
    SceneNode scene;
    scene.GetCameraSlot().Connect(&camera);
    for (Drawable* d : drawables)
        scene.GetDrawablesSlot().Connect(d);
    // The camera and scene are locals, so their connections end when this returns and the
    // drawables stay owned by the caller.
    scene.Render(vec2(static_cast<float>(Width), static_cast<float>(Height)), 0.0f);
}
