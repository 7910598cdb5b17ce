// Generated shader texts against the real GLSL compiler.
#include "GLTestContext.h"
#include "LogCapture.h"

#include "nodes/ValueNode.h"
#include "shaders/ShaderBuilder.h"
#include "shaders/StubNode.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A stub's text is the default value of its source slot; setting it is what gives the stub its
// metadata and parameter slots.
void SetText(StubNode& stub, const std::string& text) { stub.GetSourceSlot().GetDefault().SetValue(text); }

// A minimal vertex shader that writes vTexCoord, so a fragment reading `in vec2 vTexCoord` has a
// matching output to link against.
const char* const TrivialVertex = R"(#version 150
in vec2 aTexCoord;
out vec2 vTexCoord;
void main() {
    vTexCoord = aTexCoord;
    gl_Position = vec4(aTexCoord, 0.0, 1.0);
}
)";

// The two-stub graph whose fragment text is the worked example.
struct TintGraph {
    // The texture feeds tint's image parameter and the wave stub's float result feeds its amount;
    // the metadata uses CRLF line endings.
    StaticValueNode<NodeTypes::Texture> texture;
    StubNode wave, tint;
    TintGraph() {
        SetText(wave, ":name \"wave\"\r\n:returns float\r\n:param float speed\r\n:global float gTime\r\n"
                      "SHADER {\r\n  return sin(gTime * speed);\r\n}\r\n");
        SetText(tint,
                ":name \"tint\"\r\n:param sampler2D image\r\n:param float amount\r\n:input vec2 vTexCoord\r\n"
                ":output vec4 fragColor\r\nSHADER {\r\n  fragColor = texture(image, vTexCoord) * amount;\r\n}\r\n");
        tint.GetParamSlot("image")->Connect(&texture);
        tint.GetParamSlot("amount")->Connect(&wave);
    }
};

// True when any element of a program's uniform, sampler or attribute list carries the name.
bool HasName(const auto& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
}

}  // namespace

using GeneratedShaders = GLTest;

TEST_F(GeneratedShaders, WorkedExampleFragmentCompilesAndLinks) {
    TintGraph g;
    auto fragment = ShaderBuilder::FromStub(&g.tint, "fragment");
    ASSERT_NE(fragment, nullptr);
    // rfind with position 0 only matches at the start, so this checks the text begins with the
    // version line.
    ASSERT_EQ(fragment->source.rfind("#version 150\n", 0), 0u);
    // The capture is opened before compiling, so driver messages are collected and printed if the
    // program is refused.
    LogCapture log;
    auto program = device->CreateShaderFromSource(TrivialVertex, fragment->source.c_str());
    ASSERT_NE(program, nullptr) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(log.Count(LogError), 0);
    // Every uniform the builder listed is one the program really uses.
    EXPECT_TRUE(HasName(program->samplers, "fragment_uniform_1"));
    EXPECT_TRUE(HasName(program->uniforms, "fragment_uniform_2"));
    EXPECT_TRUE(HasName(program->uniforms, "gTime"));
    // The test frees the program object itself.
    device->DeleteShader(program->program);
}

TEST_F(GeneratedShaders, GeneratedVertexAndFragmentLinkTogether) {
    TintGraph g;
    StubNode vertexStub;
    SetText(vertexStub,
            ":name \"position\"\n:param vec4 offset\n:input vec3 aPosition\n:input vec2 aTexCoord\n"
            ":output vec2 vTexCoord\n:global mat4 gProjection\n:global mat4 gView\nSHADER {\n"
            "  vTexCoord = aTexCoord;\n  gl_Position = gProjection * gView * vec4(aPosition, 1.0) + offset;\n}\n");
    auto vertex = ShaderBuilder::FromStub(&vertexStub, "vertex");
    auto fragment = ShaderBuilder::FromStub(&g.tint, "fragment");
    ASSERT_TRUE(vertex && fragment);
    LogCapture log;
    auto program = device->CreateShaderFromSource(vertex->source.c_str(), fragment->source.c_str());
    ASSERT_NE(program, nullptr) << ::testing::PrintToString(log.Texts());
    // offset is the vertex stub's only connectable parameter, so it becomes vertex_uniform_1.
    EXPECT_TRUE(HasName(program->uniforms, "vertex_uniform_1"));
    EXPECT_TRUE(HasName(program->uniforms, "gProjection"));
    EXPECT_TRUE(HasName(program->attributes, "aPosition"));
    device->DeleteShader(program->program);
}

// Stubs that read the same global and declare the same input and output
// share one declaration of each, which the driver accepts.
TEST_F(GeneratedShaders, SharedDeclarationsAreWrittenOnceAndCompile) {
    StubNode first, root;
    SetText(first, ":name \"first\"\n:returns float\n:global float gTime\n:input vec2 vTexCoord\n"
                   ":output vec4 fragColor\nSHADER { return gTime + vTexCoord.x; }\n");
    SetText(root, ":name \"root\"\n:param float x\n:global float gTime\n:input vec2 vTexCoord\n"
                  ":output vec4 fragColor\nSHADER { fragColor = vec4(x, vTexCoord, gTime); }\n");
    ASSERT_TRUE(root.GetParamSlot("x")->Connect(&first));
    auto fragment = ShaderBuilder::FromStub(&root, "fragment");
    ASSERT_NE(fragment, nullptr);
    // The text up to the first blank line is the declaration block, and it holds exactly one of
    // each shared declaration.
    EXPECT_EQ(fragment->source.substr(0, fragment->source.find("\n\n") + 1), "#version 150\n"
                                                                             "in vec2 vTexCoord;\n"
                                                                             "out vec4 fragColor;\n"
                                                                             "uniform float gTime;\n");
    EXPECT_EQ(fragment->uniforms.size(), 1u);
    EXPECT_EQ(fragment->outputs.size(), 1u);
    LogCapture log;
    auto program = device->CreateShaderFromSource(TrivialVertex, fragment->source.c_str());
    ASSERT_NE(program, nullptr) << ::testing::PrintToString(log.Texts());
    // Neither errors nor warnings are allowed, so a duplicated declaration that a driver only
    // warns about would also fail.
    EXPECT_EQ(log.Count(LogError) + log.Count(LogWarning), 0) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(HasName(program->uniforms, "gTime"));
    device->DeleteShader(program->program);
}

// A cycle of stubs still yields a text, and the compiler refuses it.
TEST_F(GeneratedShaders, CycleIsRejectedByTheCompiler) {
    StubNode a, root;
    SetText(a, ":name \"a\"\n:returns float\n:param float x\nSHADER { return x; }\n");
    SetText(root, ":name \"root\"\n:returns float\n:param float y\n:output vec4 fragColor\n"
                  "SHADER { fragColor = vec4(y); return y; }\n");
    // root and a each read the other's result; the builder still emits a text, in which a variable
    // is read before it is declared.
    a.GetParamSlot("x")->Connect(&root);
    root.GetParamSlot("y")->Connect(&a);
    auto fragment = ShaderBuilder::FromStub(&root, "fragment");
    ASSERT_NE(fragment, nullptr);
    LogCapture log;
    EXPECT_EQ(device->CreateShaderFromSource(TrivialVertex, fragment->source.c_str()), nullptr);
    // The refusal must come with at least one logged line.
    EXPECT_GT(log.Lines().size(), 0u);
}
