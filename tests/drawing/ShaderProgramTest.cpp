// Program creation from real GLSL, attribute pointing and mapping.
#include "GLTestContext.h"
#include "LogCapture.h"
#include "drawing/DrawingMessages.h"

#include <algorithm>
#include <string>

namespace {

// Builds programs from GLSL sources on a live context and checks what CreateShaderFromSource
// records: uniforms with their value types and locations, samplers in a list of their own, and
// attributes with the vertex attribute each name maps to. Compile and link failures are checked
// through the captured log and the GLCallLog counts, which show which stages were compiled and
// what was deleted. The later tests drive EnableVertexAttribute and DisableUnusedVertexAttributes,
// and use the recorded calls to check that arrays are pointed, enabled or disabled only when
// something changed.
const char* const GoodVertex = R"(#version 150
uniform mat4 uMatrix;
uniform vec2 uOffset;
uniform mat3 uTurn;
in vec3 aPosition;
in vec2 aTexCoord;
in vec3 aNormal;
in float aWeight;
out vec2 vTexCoord;
void main() {
    vTexCoord = aTexCoord + uOffset;
    gl_Position = uMatrix * vec4(uTurn * aPosition + aNormal * aWeight, 1.0);
}
)";

const char* const GoodFragment = R"(#version 150
uniform float uScale;
uniform vec3 uTint;
uniform vec4 uColor;
uniform sampler2D uTexture;
in vec2 vTexCoord;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vTexCoord) * uColor * uScale + vec4(uTint, 0.0);
}
)";

const char* const PlainFragment = R"(#version 150
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Linear search by name over any list whose items have a name member; it gives end() when nothing
// matches.
template <typename List>
auto Find(const List& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.name == name; });
}

}  // namespace

using ShaderPrograms = GLTest;

TEST_F(ShaderPrograms, ListUniformsSamplersAndAttributesWithTheirLocations) {
    LogCapture log;
    std::unique_ptr<ShaderProgram> program = device->CreateShaderFromSource(GoodVertex, GoodFragment);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(glIsProgram(program->program));
    // Creating a program must not bind it.
    EXPECT_EQ(GLCallLog::Count("UseProgram"), 0);

    struct Expected {
        const char* name;
        int valueType;
    };
    // These are the value type codes the code under test reports: 0 to 3 for float up to vec4, 5
    // for mat4, and -1 for mat3, which is still listed. uTexture is not among the six, because
    // samplers are listed apart.
    const Expected uniforms[] = {{"uMatrix", 5}, {"uOffset", 1}, {"uTurn", -1},
                                 {"uScale", 0},  {"uTint", 2},   {"uColor", 3}};
    EXPECT_EQ(program->uniforms.size(), std::size(uniforms));
    for (const Expected& e : uniforms) {
        auto it = Find(program->uniforms, e.name);
        ASSERT_NE(it, program->uniforms.end()) << e.name;
        EXPECT_EQ(it->valueType, e.valueType) << e.name;
        // Each recorded location must agree with the driver's own.
        EXPECT_EQ(it->location, glGetUniformLocation(program->program, e.name)) << e.name;
    }
    ASSERT_EQ(program->samplers.size(), 1u);
    EXPECT_EQ(program->samplers[0].name, "uTexture");
    EXPECT_EQ(program->samplers[0].location, glGetUniformLocation(program->program, "uTexture"));

    struct ExpectedAttribute {
        const char* name;
        int valueType;
        VertexAttribute attribute;
    };
    // aWeight has a value type but no known attribute name, so it is listed with attribute -1 and
    // is the cause of the single logged error.
    const ExpectedAttribute attributes[] = {{"aPosition", 2, AttributePosition},
                                            {"aTexCoord", 1, AttributeTexCoord},
                                            {"aNormal", 2, AttributeNormal},
                                            {"aWeight", 0, -1}};
    EXPECT_EQ(program->attributes.size(), std::size(attributes));
    for (const ExpectedAttribute& e : attributes) {
        auto it = Find(program->attributes, e.name);
        ASSERT_NE(it, program->attributes.end()) << e.name;
        EXPECT_EQ(it->valueType, e.valueType) << e.name;
        EXPECT_EQ(it->attribute, e.attribute) << e.name;
        EXPECT_EQ(it->location, glGetAttribLocation(program->program, e.name)) << e.name;
    }
    EXPECT_TRUE(log.Has(MessageLine(DrawingMessages::UnknownVertexAttribute, "aWeight")));
    EXPECT_EQ(log.Count(LogError), 1);
    device->DeleteShader(program->program);
    EXPECT_FALSE(glIsProgram(program->program));
}

// A shader whose only input is the built-in gl_VertexID yields no attributes, and with no uniforms
// both lists stay empty.
TEST_F(ShaderPrograms, ABuiltInInputIsNotAnAttribute) {
    const char* vertex = "#version 150\nvoid main() { gl_Position = vec4(float(gl_VertexID), 0.0, 0.0, 1.0); }\n";
    std::unique_ptr<ShaderProgram> program = device->CreateShaderFromSource(vertex, PlainFragment);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->attributes.empty());
    EXPECT_TRUE(program->uniforms.empty());
    device->DeleteShader(program->program);
}

TEST_F(ShaderPrograms, ABrokenVertexShaderLeavesNothingAndSkipsTheFragmentStage) {
    const char* broken = "#version 150\nvoid main() { gl_Position = undefinedThing; }\n";
    LogCapture log;
    EXPECT_EQ(device->CreateShaderFromSource(broken, GoodFragment), nullptr);
    // Three lines come in order: the compile log as an error that carries the unknown identifier,
    // a warning naming the failed stage, and the source as info.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].level, LogError);
    EXPECT_EQ(log.Texts()[0].rfind(MessagePrefix(DrawingMessages::ShaderCompileLog), 0), 0u);
    EXPECT_NE(log.Texts()[0].find("undefinedThing"), std::string::npos);
    EXPECT_EQ(log.Lines()[1].level, LogWarning);
    EXPECT_EQ(log.Texts()[1], MessageLine(DrawingMessages::VertexShaderFailed));
    EXPECT_EQ(log.Lines()[2].level, LogInfo);
    EXPECT_EQ(log.Texts()[2], MessageLine(DrawingMessages::VertexShaderSource, broken));
    // A single CreateShader shows the fragment stage was never compiled; the failed shader and the
    // program are both deleted.
    EXPECT_EQ(GLCallLog::Count("CreateShader"), 1);
    EXPECT_EQ(GLCallLog::Count("DeleteShader"), 1);
    EXPECT_EQ(GLCallLog::Count("DeleteProgram"), 1);
}

TEST_F(ShaderPrograms, ABrokenFragmentShaderIsReportedWithItsSource) {
    const char* broken = "#version 150\nout vec4 c;\nvoid main() { c = 100%; }\n";
    LogCapture log;
    EXPECT_EQ(device->CreateShaderFromSource(GoodVertex, broken), nullptr);
    // The fragment failure logs the same three lines, naming the fragment stage and its source.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Texts()[1], MessageLine(DrawingMessages::FragmentShaderFailed));
    EXPECT_EQ(log.Texts()[2], MessageLine(DrawingMessages::FragmentShaderSource, broken));
    EXPECT_EQ(GLCallLog::Count("DeleteShader"), 2);  // the attached vertex stage and the failed one
    EXPECT_EQ(GLCallLog::Count("DeleteProgram"), 1);
}

TEST_F(ShaderPrograms, ALinkFailureIsAnErrorAndDeletesTheProgram) {
    // Compiles, but the declared function is defined nowhere.
    const char* fragment = "#version 150\nvec4 Elsewhere();\nout vec4 c;\nvoid main() { c = Elsewhere(); }\n";
    LogCapture log;
    EXPECT_EQ(device->CreateShaderFromSource(GoodVertex, fragment), nullptr);
    // A link failure gives a single error whose text starts with the CannotLinkShader line for an
    // empty argument, and the program is deleted.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogError);
    EXPECT_EQ(log.Texts()[0].rfind(MessageLine(DrawingMessages::CannotLinkShader, ""), 0), 0u);
    EXPECT_EQ(GLCallLog::Count("DeleteProgram"), 1);
}

TEST_F(ShaderPrograms, UniformsReachTheProgram) {
    std::unique_ptr<ShaderProgram> program = device->CreateShaderFromSource(GoodVertex, GoodFragment);
    ASSERT_NE(program, nullptr);
    device->BindShader(program->program);
    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i);
    const float offset[2] = {1, 2}, tint[3] = {3, 4, 5}, color[4] = {6, 7, 8, 9}, scale = 10;
    auto location = [&](const char* name) { return Find(program->uniforms, name)->location; };
    // The program is bound first; the second argument picks the setter by the same value type
    // codes as the uniform list.
    device->SetUniform(location("uMatrix"), 5, matrix);
    device->SetUniform(location("uOffset"), 1, offset);
    device->SetUniform(location("uTint"), 2, tint);
    device->SetUniform(location("uColor"), 3, color);
    device->SetUniform(location("uScale"), 0, &scale);
    // Codes 4 and -1 have no setter here: with the log just cleared, neither may issue an OpenGL
    // call.
    GLCallLog::Clear();
    device->SetUniform(location("uScale"), 4, &scale);
    device->SetUniform(location("uScale"), -1, &scale);
    EXPECT_EQ(GLCallLog::Calls(), std::vector<std::string>{});

    float read[16] = {};
    glGetUniformfv(program->program, location("uMatrix"), read);
    EXPECT_TRUE(std::equal(read, read + 16, matrix));  // untransposed
    glGetUniformfv(program->program, location("uOffset"), read);
    EXPECT_TRUE(std::equal(offset, offset + 2, read));
    glGetUniformfv(program->program, location("uTint"), read);
    EXPECT_TRUE(std::equal(tint, tint + 3, read));
    glGetUniformfv(program->program, location("uColor"), read);
    EXPECT_TRUE(std::equal(color, color + 4, read));
    glGetUniformfv(program->program, location("uScale"), read);
    EXPECT_EQ(read[0], scale);
    device->BindShader(0);
    device->DeleteShader(program->program);
}

using VertexArrays = GLTest;

namespace {

// Asks the driver itself whether the array at a location is enabled, independent of GLCallLog.
bool ArrayEnabled(int location) {
    GLint value = 0;
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
    return value != 0;
}

}  // namespace

TEST_F(VertexArrays, EnablePointsOneAttributeAndRefusesUnhandledTypes) {
    unsigned int buffer = device->CreateVertexBuffer(256);
    GLCallLog::Clear();
    // Value type 2 gives three components, and the byte offset travels as the pointer argument,
    // logged as p. The queries confirm the driver stored size 3, stride 24 and offset 12.
    device->EnableVertexAttribute(1, 2, 12, 24);
    EXPECT_EQ(GLCallLog::Calls(),
              (std::vector<std::string>{GLCall("EnableVertexAttribArray", 1), "VertexAttribPointer(1,3,5126,0,24,p)"}));
    GLint value = 0;
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_SIZE, &value);
    EXPECT_EQ(value, 3);
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &value);
    EXPECT_EQ(value, 24);
    void* offset = nullptr;
    glGetVertexAttribPointerv(1, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(offset), 12);

    LogCapture log;
    GLCallLog::Clear();
    // Types 5 and -1 are refused before any OpenGL call, each with a logged error.
    device->EnableVertexAttribute(2, 5, 0, 24);
    device->EnableVertexAttribute(2, -1, 0, 24);
    EXPECT_EQ(GLCallLog::Calls(), std::vector<std::string>{});
    EXPECT_EQ(log.Count(LogError), 2);
    EXPECT_TRUE(log.Has(MessageLine(DrawingMessages::UnhandledVertexAttributeType)));
    device->DisableUnusedVertexAttributes(0);
    device->DeleteVertexBuffer(buffer);
}

TEST_F(VertexArrays, PointAgainOnlyWhenTheBufferOrTheLayoutChanged) {
    unsigned int a = device->CreateVertexBuffer(256);
    unsigned int b = device->CreateVertexBuffer(256);
    device->BindVertexBuffer(a);
    device->EnableVertexAttribute(0, 2, 0, 20);
    GLCallLog::Clear();
    // Repeating an identical call on the same bound buffer issues nothing.
    device->EnableVertexAttribute(0, 2, 0, 20);
    EXPECT_EQ(GLCallLog::Calls(), std::vector<std::string>{});

    const struct {
        unsigned int buffer;
        int valueType, byteOffset, stride;
    } changes[] = {{a, 2, 12, 20}, {a, 2, 12, 24}, {a, 1, 12, 24}, {b, 1, 12, 24}};
    for (const auto& c : changes) {
        device->BindVertexBuffer(c.buffer);
        GLCallLog::Clear();
        device->EnableVertexAttribute(0, c.valueType, c.byteOffset, c.stride);
        EXPECT_EQ(GLCallLog::Calls(),
                  std::vector<std::string>{"VertexAttribPointer(0," + std::to_string(c.valueType + 1) + ",5126,0," +
                                           std::to_string(c.stride) + ",p)"})
            << c.buffer << " " << c.valueType << " " << c.byteOffset << " " << c.stride;
    }
    GLint pointed = 0;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &pointed);
    EXPECT_EQ(pointed, static_cast<GLint>(b));

    // The array's buffer is deleted and a new one may take its name: the
    // array is pointed again.
    device->DeleteVertexBuffer(b);
    unsigned int c = device->CreateVertexBuffer(256);
    GLCallLog::Clear();
    device->EnableVertexAttribute(0, 1, 12, 24);
    // Exactly one repoint is expected whether or not the driver reused the deleted name.
    EXPECT_EQ(GLCallLog::Count("VertexAttribPointer"), 1) << "new buffer " << c << ", deleted " << b;
    device->DisableUnusedVertexAttributes(0);
    device->DeleteVertexBuffer(a);
    device->DeleteVertexBuffer(c);
}

TEST_F(VertexArrays, ArraysADrawDoesNotUseAreDisabled) {
    unsigned int buffer = device->CreateVertexBuffer(256);
    for (int location : {0, 1, 3})
        device->EnableVertexAttribute(location, 2, 0, 12);
    GLCallLog::Clear();
    // Bit 0 keeps location 0, so only the enabled arrays 1 and 3 are disabled. Nothing is sent for
    // 2, which was never enabled, and a repeat sends nothing.
    device->DisableUnusedVertexAttributes(0b0001);
    EXPECT_EQ(GLCallLog::Calls(),
              (std::vector<std::string>{GLCall("DisableVertexAttribArray", 1), GLCall("DisableVertexAttribArray", 3)}));
    EXPECT_TRUE(ArrayEnabled(0));
    EXPECT_FALSE(ArrayEnabled(1));
    EXPECT_FALSE(ArrayEnabled(3));
    GLCallLog::Clear();
    device->DisableUnusedVertexAttributes(0b0001);
    EXPECT_EQ(GLCallLog::Calls(), std::vector<std::string>{});

    // A disabled array is enabled again when pointed, though it still points
    // where it did.
    GLCallLog::Clear();
    // Pointing location 1 again with its old layout only re-enables it; no VertexAttribPointer
    // goes out.
    device->EnableVertexAttribute(1, 2, 0, 12);
    EXPECT_EQ(GLCallLog::Calls(), std::vector<std::string>{GLCall("EnableVertexAttribArray", 1)});
    EXPECT_TRUE(ArrayEnabled(1));
    // A zero mask disables every array still enabled.
    device->DisableUnusedVertexAttributes(0);
    EXPECT_FALSE(ArrayEnabled(0));
    device->DeleteVertexBuffer(buffer);
}
