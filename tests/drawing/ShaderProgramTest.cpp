// Program creation from real GLSL, attribute pointing and mapping.
#include "GLTestContext.h"
#include "LogCapture.h"

#include <algorithm>
#include <string>

namespace {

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
    EXPECT_EQ(GLCallLog::Count("UseProgram"), 0);

    struct Expected {
        const char* name;
        int valueType;
    };
    const Expected uniforms[] = {{"uMatrix", 5}, {"uOffset", 1}, {"uTurn", -1},
                                 {"uScale", 0},  {"uTint", 2},   {"uColor", 3}};
    EXPECT_EQ(program->uniforms.size(), std::size(uniforms));
    for (const Expected& e : uniforms) {
        auto it = Find(program->uniforms, e.name);
        ASSERT_NE(it, program->uniforms.end()) << e.name;
        EXPECT_EQ(it->valueType, e.valueType) << e.name;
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
    EXPECT_TRUE(log.Has("[DrawingOpenGL::CreateShaderFromSource():244]: Unrecognized vertex attribute name: aWeight"));
    EXPECT_EQ(log.Count(LogError), 1);
    device->DeleteShader(program->program);
    EXPECT_FALSE(glIsProgram(program->program));
}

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
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].level, LogError);
    EXPECT_EQ(log.Texts()[0].rfind("[CompileAndAttachShader():105]: ", 0), 0u);
    EXPECT_NE(log.Texts()[0].find("undefinedThing"), std::string::npos);
    EXPECT_EQ(log.Lines()[1].level, LogWarning);
    EXPECT_EQ(log.Texts()[1], "[DrawingOpenGL::CreateShaderFromSource():123]: Vertex shader compilation failed.");
    EXPECT_EQ(log.Lines()[2].level, LogInfo);
    EXPECT_EQ(log.Texts()[2], std::string("[DrawingOpenGL::CreateShaderFromSource():124]: \n") + broken);
    EXPECT_EQ(GLCallLog::Count("CreateShader"), 1);
    EXPECT_EQ(GLCallLog::Count("DeleteShader"), 1);
    EXPECT_EQ(GLCallLog::Count("DeleteProgram"), 1);
}

TEST_F(ShaderPrograms, ABrokenFragmentShaderIsReportedWithItsSource) {
    const char* broken = "#version 150\nout vec4 c;\nvoid main() { c = 100%; }\n";
    LogCapture log;
    EXPECT_EQ(device->CreateShaderFromSource(GoodVertex, broken), nullptr);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Texts()[1], "[DrawingOpenGL::CreateShaderFromSource():129]: Fragment shader compilation failed.");
    EXPECT_EQ(log.Texts()[2], std::string("[DrawingOpenGL::CreateShaderFromSource():130]: \n") + broken);
    EXPECT_EQ(GLCallLog::Count("DeleteShader"), 2);  // the attached vertex stage and the failed one
    EXPECT_EQ(GLCallLog::Count("DeleteProgram"), 1);
}

TEST_F(ShaderPrograms, ALinkFailureIsAnErrorAndDeletesTheProgram) {
    // Compiles, but the declared function is defined nowhere.
    const char* fragment = "#version 150\nvec4 Elsewhere();\nout vec4 c;\nvoid main() { c = Elsewhere(); }\n";
    LogCapture log;
    EXPECT_EQ(device->CreateShaderFromSource(GoodVertex, fragment), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogError);
    EXPECT_EQ(log.Texts()[0].rfind("[DrawingOpenGL::CreateShaderFromSource():146]: Can't link shader: ", 0), 0u);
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
    device->SetUniform(location("uMatrix"), 5, matrix);
    device->SetUniform(location("uOffset"), 1, offset);
    device->SetUniform(location("uTint"), 2, tint);
    device->SetUniform(location("uColor"), 3, color);
    device->SetUniform(location("uScale"), 0, &scale);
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

using AttributeMapping = GLTest;

TEST_F(AttributeMapping, MapsWhatTheFormatHasAndReportsWhatItLacks) {
    std::unique_ptr<ShaderProgram> program = device->CreateShaderFromSource(GoodVertex, GoodFragment);
    ASSERT_NE(program, nullptr);
    VertexFormat format(3);  // aPosition at 0, aTexCoord at 12, stride 20
    LogCapture log;
    std::unique_ptr<AttributeMapper> mapper =
        device->CreateAttributeMapper(format.Elements(), program->attributes, format.Stride());
    // aNormal is missing from the buffer, aWeight is none of the four.
    EXPECT_EQ(log.Count(LogError), 2);
    EXPECT_TRUE(log.Has("[DrawingOpenGL::CreateAttributeMapper():383]: "
                        "Shader needs a vertex attribute that's missing from the buffer."));
    auto* gl = dynamic_cast<AttributeMapperOpenGL*>(mapper.get());
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->Stride(), 20);
    ASSERT_EQ(gl->Bindings().size(), 2u);
    for (const AttributeBinding& b : gl->Bindings()) {
        bool position = b.location == Find(program->attributes, "aPosition")->location;
        EXPECT_EQ(b.componentCount, position ? 3 : 2);
        EXPECT_EQ(b.byteOffset, position ? 0 : 12);
        EXPECT_EQ(b.componentType, static_cast<unsigned int>(GL_FLOAT));
    }
    device->DeleteShader(program->program);
}

TEST_F(AttributeMapping, EnablePointsOneAttributeAndRefusesUnhandledTypes) {
    unsigned int buffer = device->CreateVertexBuffer(256);
    GLCallLog::Clear();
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
    device->EnableVertexAttribute(2, 5, 0, 24);
    device->EnableVertexAttribute(2, -1, 0, 24);
    EXPECT_EQ(GLCallLog::Calls(), std::vector<std::string>{});
    EXPECT_EQ(log.Count(LogError), 2);
    EXPECT_TRUE(log.Has("[DrawingOpenGL::EnableVertexAttribute():637]: Unhandled vertex attribute type"));
    device->DisableUnusedVertexAttributes(0);
    device->DeleteVertexBuffer(buffer);
}

TEST_F(AttributeMapping, ArraysADrawDoesNotUseAreDisabled) {
    unsigned int buffer = device->CreateVertexBuffer(256);
    for (int location : {0, 1, 3})
        device->EnableVertexAttribute(location, 2, 0, 12);
    EXPECT_EQ(device->EnabledVertexAttributes(), 0b1011u);
    GLCallLog::Clear();
    device->DisableUnusedVertexAttributes(0b0001);
    EXPECT_EQ(GLCallLog::Calls(),
              (std::vector<std::string>{GLCall("DisableVertexAttribArray", 1), GLCall("DisableVertexAttribArray", 3)}));
    auto enabled = [](int location) {
        GLint value = 0;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
        return value != 0;
    };
    EXPECT_TRUE(enabled(0));
    EXPECT_FALSE(enabled(1));
    EXPECT_FALSE(enabled(3));
    GLCallLog::Clear();
    device->DisableUnusedVertexAttributes(0b0001);
    EXPECT_EQ(GLCallLog::Calls(), std::vector<std::string>{});

    // Draw with a mapper switches off what the mapper does not point.
    device->EnableVertexAttribute(2, 2, 0, 12);
    AttributeMapperOpenGL mapper(GLCallLog::Table(), 12);
    mapper.Add({2, 3, GL_FLOAT, 0});
    GLCallLog::Clear();
    device->Draw(buffer, 0, &mapper, PrimitiveTriangles);
    EXPECT_EQ(GLCallLog::Count("DisableVertexAttribArray"), 1);  // location 0
    EXPECT_FALSE(enabled(0));
    EXPECT_TRUE(enabled(2));
    EXPECT_EQ(device->EnabledVertexAttributes(), 0b0100u);
    device->DisableUnusedVertexAttributes(0);
    device->DeleteVertexBuffer(buffer);
}
