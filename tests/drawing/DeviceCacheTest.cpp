// The caches of the program in use and its uniforms, what deleting forgets,
// and the switch that turns the caches off; judged by the calls that reach
// OpenGL and by what OpenGL reports back.
#include "GLTestContext.h"

#include <cmath>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

namespace {

const char* const Vertex = "#version 150\nin vec3 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\n";
const char* const Fragment = "#version 150\nuniform float uLevel;\nuniform vec3 uTint;\nuniform sampler2D uImage;\n"
                             "out vec4 c;\n"
                             "void main() { c = texture(uImage, vec2(0.5)) * uLevel + vec4(uTint, 1.0); }\n";

struct Linked {
    std::unique_ptr<ShaderProgram> program;
    int level = -1, tint = -1, image = -1;  // locations
};

Linked Link(DrawingOpenGL& device) {
    Linked linked{device.CreateShaderFromSource(Vertex, Fragment)};
    if (linked.program == nullptr)
        return linked;
    for (const UniformInfo& u : linked.program->uniforms)
        (u.name == "uLevel" ? linked.level : linked.tint) = u.location;
    linked.image = linked.program->samplers.at(0).location;
    return linked;
}

float UniformFloat(unsigned int program, int location) {
    float value = -1.0f;
    glGetUniformfv(program, location, &value);
    return value;
}

}  // namespace

using DeviceCaches = GLTest;

TEST_F(DeviceCaches, SendTheProgramAndEachUniformOnlyWhenItChanges) {
    Linked a = Link(*device), b = Link(*device);
    ASSERT_NE(a.program, nullptr);
    ASSERT_NE(b.program, nullptr);
    const unsigned int pa = a.program->program, pb = b.program->program;
    const float half = 0.5f, one = 1.0f, tint[3] = {0.1f, 0.2f, 0.3f}, negativeZero = -0.0f, zero = 0.0f;
    GLCallLog::Clear();
    device->BindShader(pa);
    device->BindShader(pa);
    device->SetUniform(a.level, 0, &half);
    device->SetUniform(a.level, 0, &half);
    device->SetUniform(a.tint, 2, tint);
    device->SetUniform(a.tint, 2, tint);
    device->BindTexture(a.image, 0, 1);
    device->BindTexture(a.image, 0, 1);
    EXPECT_EQ(GLCallLog::Calls(),
              (Calls{GLCall("UseProgram", pa), GLCall("Uniform1f", a.level, half),
                     "Uniform3fv(" + std::to_string(a.tint) + ",1,p)", GLCall("ActiveTexture", GL_TEXTURE1),
                     GLCall("BindTexture", GL_TEXTURE_2D, 0), GLCall("Uniform1i", a.image, 1)}));

    // Each program keeps what it received: b has had nothing yet.
    GLCallLog::Clear();
    device->BindShader(pb);
    device->SetUniform(b.level, 0, &half);
    device->BindShader(pa);
    device->SetUniform(a.level, 0, &half);
    device->SetUniform(a.level, 0, &one);
    device->SetUniform(a.level, 0, &zero);
    device->SetUniform(a.level, 0, &negativeZero);  // another value for the driver
    EXPECT_EQ(GLCallLog::Calls(), (Calls{GLCall("UseProgram", pb), GLCall("Uniform1f", b.level, half),
                                         GLCall("UseProgram", pa), GLCall("Uniform1f", a.level, one),
                                         GLCall("Uniform1f", a.level, 0.0), GLCall("Uniform1f", a.level, -0.0)}));
    EXPECT_EQ(UniformFloat(pb, b.level), half);
    EXPECT_TRUE(std::signbit(UniformFloat(pa, a.level)));
    EXPECT_EQ(GLInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(pa));

    // After ResetState nothing about programs is taken for granted.
    device->ResetState();
    GLCallLog::Clear();
    device->BindShader(pa);
    device->SetUniform(a.level, 0, &negativeZero);
    EXPECT_EQ(GLCallLog::Calls(), (Calls{GLCall("UseProgram", pa), GLCall("Uniform1f", a.level, -0.0)}));

    device->BindShader(0);
    device->DeleteShader(pa);
    device->DeleteShader(pb);
}

// Mesa never hands a freed name out again, but other drivers do, and a
// compatibility context creates an object for any unused name bound. This
// table (over the call log, over the real driver) gives the device the name
// freed last, as such a driver would.
namespace Recycling {

std::vector<GLuint> freedBuffers, freedTextures;

template <typename Generate>
void Reuse(std::vector<GLuint>& freed, GLsizei count, GLuint* names, Generate generate) {
    if (count == 1 && !freed.empty()) {
        names[0] = freed.back();
        freed.pop_back();
        return;
    }
    generate(count, names);
}

GLFunctions Table() {
    GLFunctions t = GLCallLog::Table();
    t.GenBuffers = [](GLsizei n, GLuint* names) { Reuse(freedBuffers, n, names, GLCallLog::Table().GenBuffers); };
    t.GenTextures = [](GLsizei n, GLuint* names) { Reuse(freedTextures, n, names, GLCallLog::Table().GenTextures); };
    t.DeleteBuffers = [](GLsizei n, const GLuint* names) {
        freedBuffers.insert(freedBuffers.end(), names, names + n);
        GLCallLog::Table().DeleteBuffers(n, names);
    };
    t.DeleteTextures = [](GLsizei n, const GLuint* names) {
        freedTextures.insert(freedTextures.end(), names, names + n);
        GLCallLog::Table().DeleteTextures(n, names);
    };
    return t;
}

}  // namespace Recycling

TEST_F(DeviceCaches, ForgetWhatIsDeletedSoAReusedNameIsBoundAgain) {
    const GLFunctions table = Recycling::Table();
    DrawingOpenGL recycling(&PlatformWindow::GLEntryPoint, &table);

    // A buffer pointed at by an array, deleted while bound, then another.
    unsigned int buffer = recycling.CreateVertexBuffer(64);
    recycling.EnableVertexAttribute(0, 2, 0, 12);
    unsigned int other = recycling.CreateVertexBuffer(64);
    recycling.BindVertexBuffer(buffer);
    recycling.DeleteVertexBuffer(buffer);
    recycling.BindVertexBuffer(other);
    recycling.DeleteVertexBuffer(other);
    for (unsigned int name : {other, buffer}) {
        GLCallLog::Clear();
        ASSERT_EQ(recycling.CreateVertexBuffer(64), name);
        EXPECT_EQ(GLCallLog::Calls().at(0), GLCall("BindBuffer", GL_ARRAY_BUFFER, name));
        EXPECT_EQ(GLInteger(GL_ARRAY_BUFFER_BINDING), static_cast<GLint>(name));
    }
    GLCallLog::Clear();
    recycling.EnableVertexAttribute(0, 2, 0, 12);
    EXPECT_EQ(GLCallLog::Count("VertexAttribPointer"), 1);

    // A texture bound on unit 3, deleted while another unit is active (so
    // OpenGL has 0 on unit 3 then), and the name made again on that unit.
    unsigned int texture = recycling.CreateTexture(2, 2, TextureFormatRGBA8);
    recycling.BindTexture(0, texture, 3);
    recycling.BindTexture(0, 0, 1);
    recycling.DeleteTexture(texture);
    unsigned int reused = recycling.CreateTexture(2, 2, TextureFormatRGBA8);
    ASSERT_EQ(reused, texture);
    GLCallLog::Clear();
    recycling.BindTexture(0, reused, 3);
    EXPECT_EQ(GLCallLog::Count("BindTexture"), 1);
    EXPECT_EQ(GLInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(reused));

    recycling.DisableUnusedVertexAttributes(0);
    recycling.DeleteTexture(reused);
    recycling.DeleteVertexBuffer(buffer);
    recycling.DeleteVertexBuffer(other);
}

TEST_F(DeviceCaches, ForgetTheUniformsOfADeletedProgram) {
    // A program is remembered from its link on, so a program that got a
    // deleted one's name starts with nothing remembered either way; deleting
    // the program in use forgets which program is in use.
    Linked linked = Link(*device);
    ASSERT_NE(linked.program, nullptr);
    const unsigned int name = linked.program->program;
    const float level = 0.75f;
    device->BindShader(name);
    device->SetUniform(linked.level, 0, &level);
    device->DeleteShader(name);
    GLCallLog::Clear();
    device->SetUniform(linked.level, 0, &level);
    device->BindShader(0);
    EXPECT_EQ(GLCallLog::Calls(), (Calls{GLCall("Uniform1f", linked.level, level), GLCall("UseProgram", 0)}));
    EXPECT_FALSE(glIsProgram(name));
}

TEST_F(DeviceCaches, SwitchedOffLetEveryCallThroughAndCountWhatTheySaved) {
    Linked linked = Link(*device);
    ASSERT_NE(linked.program, nullptr);
    unsigned int buffer = device->CreateVertexBuffer(64);
    const float level = 0.25f;
    const RenderState state{true, CullFront, BlendAlpha};
    auto drawAgain = [&] {
        device->SetRenderState(state);
        device->BindShader(linked.program->program);
        device->SetUniform(linked.level, 0, &level);
        device->BindTexture(linked.image, 0, 2);
        device->BindVertexBuffer(buffer);
        device->EnableVertexAttribute(0, 2, 0, 12);
        device->Clear(true, true, 0x102030);
    };
    drawAgain();

    const DrawingCounters before = device->Counters();
    GLCallLog::Clear();
    drawAgain();
    const DrawingCounters cached = device->Counters();
    EXPECT_EQ(GLCallLog::Calls(), Calls{GLCall("Clear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)});
    EXPECT_EQ(cached.calls - before.calls, 1u);

    device->SetStateCaching(false);
    GLCallLog::Clear();
    drawAgain();
    const DrawingCounters uncached = device->Counters();
    EXPECT_EQ(GLCallLog::Calls().size(), uncached.calls - cached.calls);
    EXPECT_EQ(uncached.filtered, cached.filtered);
    // What the caches saved is exactly what got through without them.
    EXPECT_EQ(uncached.calls - cached.calls, (cached.calls - before.calls) + (cached.filtered - before.filtered));
    for (const char* name :
         {"Enable", "CullFace", "BlendFunc", "UseProgram", "Uniform1f", "ActiveTexture", "BindTexture", "Uniform1i",
          "BindBuffer", "EnableVertexAttribArray", "VertexAttribPointer", "ClearColor"})
        EXPECT_GE(GLCallLog::Count(name), 1) << name;

    device->SetStateCaching(true);
    GLCallLog::Clear();
    drawAgain();
    EXPECT_EQ(GLCallLog::Calls().size(), 1u);
    device->DisableUnusedVertexAttributes(0);
    device->BindShader(0);
    device->DeleteShader(linked.program->program);
    device->DeleteVertexBuffer(buffer);
}
