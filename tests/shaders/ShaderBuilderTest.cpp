/*
 * Checks the GLSL text that ShaderBuilder::FromStub assembles from a graph of stub nodes, without
 * a driver. Each stub's text declares its name, return type, parameters, globals, inputs and
 * outputs in metadata lines before a SHADER body. FromStub walks the graph from the root: it
 * declares one uniform per reached value node, wraps each body in a `#define SHADER` function, and
 * calls the functions from main so that callees run before their callers. The tests compare the
 * whole text, the lists of inputs, outputs, uniforms and samplers it reports, and through
 * LogCapture the exact message sequence, including the failures that yield an empty text.
 */
#include "shaders/ShaderBuilder.h"

#include "LogCapture.h"
#include "WorkedExample.h"
#include "nodes/ValueNode.h"
#include "shaders/ShadersMessages.h"
#include "shaders/StubNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void SetText(StubNode& stub, const std::string& text) { stub.GetSourceSlot().GetDefault().SetValue(text); }

using Vars = std::vector<std::pair<int, std::string>>;
// Reduces the variables to (type, name) pairs for comparison with literal lists; the type codes
// follow GetTypeString, where 0 is float, 1 vec2, 2 vec3, 3 vec4 and 7 sampler2D.
Vars VarsOf(const std::vector<StubVariable>& list) {
    Vars out;
    for (const auto& v : list)
        out.emplace_back(v.type, v.name);
    return out;
}

// A comparable view of a ShaderUniform: node is the value node feeding it, or null for a global,
// and index is its globalIndex.
struct U {
    int type;
    std::string name;
    const Node* node;
    int index;
    bool operator==(const U&) const = default;
};
std::vector<U> UniformsOf(const std::vector<ShaderUniform>& list) {
    std::vector<U> out;
    for (const auto& u : list)
        out.push_back({u.type, u.name, u.node, u.globalIndex});
    return out;
}
// Lets gtest print a readable U when a list comparison fails.
void PrintTo(const U& u, std::ostream* os) { *os << u.type << " " << u.name << " " << u.node << " " << u.index; }

const char* kWave = ":name \"wave\"\r\n"
                    ":returns float\r\n"
                    ":param float speed\r\n"
                    ":global float gTime\r\n"
                    "SHADER {\r\n"
                    "  return sin(gTime * speed);\r\n"
                    "}\r\n";

const char* kTint = ":name \"tint\"\r\n"
                    ":param sampler2D image\r\n"
                    ":param float amount\r\n"
                    ":input vec2 vTexCoord\r\n"
                    ":output vec4 fragColor\r\n"
                    "SHADER {\r\n"
                    "  fragColor = texture(image, vTexCoord) * amount;\r\n"
                    "}\r\n";

// The two-stub graph: a texture and the wave stub feed the tint stub.
struct TintGraph {
    StaticValueNode<NodeTypes::Texture> texture;
    StubNode wave, tint;
    TintGraph() {
        SetText(wave, kWave);
        SetText(tint, kTint);
        EXPECT_TRUE(tint.GetParamSlot("image")->Connect(&texture));
        EXPECT_TRUE(tint.GetParamSlot("amount")->Connect(&wave));
    }
    // speed is never connected by the test, so what its slot reports as connected is the slot's
    // own default value node; the uniform for speed must point at it.
    Node* speedDefault() { return wave.GetParamSlot("speed")->GetConnected(); }
};

}  // namespace

TEST(ShaderBuilder, WorkedExample) {
    TintGraph g;
    LogCapture log;
    auto result = ShaderBuilder::FromStub(&g.tint, "fragment");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->source, WorkedExampleFragmentText);
    // The worked text has 25 line feeds, so 25 lines.
    EXPECT_EQ(std::count(result->source.begin(), result->source.end(), '\n'), 25);
    EXPECT_EQ(VarsOf(result->inputs), (Vars{{1, "vTexCoord"}}));
    EXPECT_EQ(VarsOf(result->outputs), (Vars{{3, "fragColor"}}));
    // Globals are listed with a null node and index 0. The value uniform is numbered 2 because
    // tint's image parameter is reached first in declaration order, before amount leads the walk
    // into wave and its speed.
    EXPECT_EQ(UniformsOf(result->uniforms),
              (std::vector<U>{{0, "gTime", nullptr, 0}, {0, "fragment_uniform_2", g.speedDefault(), 13}}));
    EXPECT_EQ(UniformsOf(result->samplers), (std::vector<U>{{7, "fragment_uniform_1", &g.texture, 13}}));
    // A successful build logs exactly one message, naming the root stub.
    EXPECT_EQ(log.LevelsAndTexts(),
              std::vector<std::string>{LeveledLine(ShadersMessages::BuildingShaderSource, "tint")});
}

TEST(ShaderBuilder, LoneStubWithoutParameters) {
    StubNode stub;
    SetText(stub, ":name \"solo\"\nSHADER { }\n");
    auto result = ShaderBuilder::FromStub(&stub, "vertex");
    ASSERT_NE(result, nullptr);
    // With no parameters, inputs or globals, the declaration block is empty but its blank line is
    // kept. A stub without :returns becomes a void function, which main calls without storing a
    // result.
    EXPECT_EQ(result->source, "#version 150\n"
                              "\n"
                              "#define SHADER void _func_1()\n"
                              "SHADER { }\n"
                              "#undef SHADER\n"
                              "\n"
                              "void main() {\n"
                              "  _func_1();\n"
                              "}\n");
    EXPECT_TRUE(result->inputs.empty() && result->outputs.empty() && result->uniforms.empty() &&
                result->samplers.empty());
}

// A value node feeding two stubs is declared once; a stub feeding two
// parameters is emitted and called once; both sampler parameters and value
// parameters keep declaration order; the prefix names the uniforms.
TEST(ShaderBuilder, SharedNodesAreWalkedOnce) {
    StaticValueNode<NodeTypes::Vec3> shared;
    StaticValueNode<NodeTypes::Texture> texA, texB;
    StubNode source, root;
    SetText(source, ":name \"src\"\n:returns vec3\n:param vec3 base\n:param sampler2D t\nSHADER { return base; }\n");
    SetText(root, ":name \"root\"\n:returns vec4\n:param vec3 a\n:param sampler2D s1\n:param vec3 b\n:param vec3 c\n"
                  ":param sampler2D s2\nSHADER { return vec4(a + b + c, 1.0); }\n");
    ASSERT_TRUE(source.GetParamSlot("base")->Connect(&shared));
    ASSERT_TRUE(source.GetParamSlot("t")->Connect(&texA));
    ASSERT_TRUE(root.GetParamSlot("a")->Connect(&source));
    ASSERT_TRUE(root.GetParamSlot("s1")->Connect(&texB));
    ASSERT_TRUE(root.GetParamSlot("b")->Connect(&source));
    ASSERT_TRUE(root.GetParamSlot("c")->Connect(&shared));
    ASSERT_TRUE(root.GetParamSlot("s2")->Connect(&texB));

    auto result = ShaderBuilder::FromStub(&root, "v");
    ASSERT_NE(result, nullptr);
    // Sampler parameters are not function arguments: each is bound by a #define to its uniform
    // around the body and #undef'd after it. src is emitted and called once, and its _var_1 feeds
    // both a and b. shared is declared once as v_uniform_1 and passed both for base and for c, and
    // texB's single uniform backs both s1 and s2.
    EXPECT_EQ(result->source, "#version 150\n"
                              "uniform vec3 v_uniform_1;\n"
                              "uniform sampler2D v_uniform_2;\n"
                              "uniform sampler2D v_uniform_3;\n"
                              "\n"
                              "#define t v_uniform_2\n"
                              "#define SHADER vec3 _func_1(vec3 base)\n"
                              "SHADER { return base; }\n"
                              "#undef SHADER\n"
                              "#undef t\n"
                              "\n"
                              "#define s1 v_uniform_3\n"
                              "#define s2 v_uniform_3\n"
                              "#define SHADER vec4 _func_2(vec3 a, vec3 b, vec3 c)\n"
                              "SHADER { return vec4(a + b + c, 1.0); }\n"
                              "#undef SHADER\n"
                              "#undef s1\n"
                              "#undef s2\n"
                              "\n"
                              "void main() {\n"
                              "  vec3 _var_1 = _func_1(v_uniform_1);\n"
                              "  vec4 _var_2 = _func_2(_var_1, _var_1, v_uniform_1);\n"
                              "}\n");
    // Sampler and value uniforms are reported in separate lists, each in the order the walk first
    // reached its node.
    EXPECT_EQ(UniformsOf(result->uniforms), (std::vector<U>{{2, "v_uniform_1", &shared, 13}}));
    EXPECT_EQ(UniformsOf(result->samplers),
              (std::vector<U>{{7, "v_uniform_2", &texA, 13}, {7, "v_uniform_3", &texB, 13}}));
}

// Two different declarations of one name would make the driver refuse the
// text: each is reported naming both stubs, and the first one is kept.
TEST(ShaderBuilder, DifferentDeclarationsOfOneNameAreReportedAndTheFirstKept) {
    StubNode first, root;
    SetText(first,
            ":name \"first\"\n:returns float\n:input vec2 vTexCoord\n:output vec4 color\nSHADER { return 1.0; }\n");
    SetText(root, ":name \"root\"\n:param float x\n:input vec3 vTexCoord\n:input vec4 color\n:input vec4 aColor\n"
                  "SHADER { }\n");
    ASSERT_TRUE(root.GetParamSlot("x")->Connect(&first));
    LogCapture log;
    auto result = ShaderBuilder::FromStub(&root, "fragment");
    ASSERT_NE(result, nullptr);
    // first is walked before root, so its vec2 vTexCoord and its out color win, and of root's
    // inputs only the unclashing aColor remains.
    EXPECT_EQ(result->source.substr(0, result->source.find("\n\n") + 1), "#version 150\n"
                                                                         "in vec4 aColor;\n"
                                                                         "in vec2 vTexCoord;\n"
                                                                         "out vec4 color;\n");
    EXPECT_EQ(VarsOf(result->inputs), (Vars{{3, "aColor"}, {1, "vTexCoord"}}));
    EXPECT_EQ(VarsOf(result->outputs), (Vars{{3, "color"}}));
    // One error for each clash; the second shows that an input and an output of the same name also
    // clash.
    EXPECT_EQ(log.Count(LogError), 2) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Has(MessageLine(ShadersMessages::ConflictingDeclaration, "root", "in vec3 vTexCoord", "first",
                                    "in vec2 vTexCoord")));
    EXPECT_TRUE(log.Has(
        MessageLine(ShadersMessages::ConflictingDeclaration, "root", "in vec4 color", "first", "out vec4 color")));
}

TEST(ShaderBuilder, CycleTerminates) {
    StubNode a, b;
    SetText(a, ":name \"a\"\n:returns float\n:param float x\nSHADER { return x; }\n");
    SetText(b, ":name \"b\"\n:returns float\n:param float y\nSHADER { return y; }\n");
    ASSERT_TRUE(a.GetParamSlot("x")->Connect(&b));
    ASSERT_TRUE(b.GetParamSlot("y")->Connect(&a));
    LogCapture log;
    auto result = ShaderBuilder::FromStub(&a, "f");
    ASSERT_NE(result, nullptr);
    // a's parameter leads to b, whose parameter leads back to a; the walk stops at a and logs no
    // warning of its own.
    EXPECT_EQ(log.Count(LogWarning), 0) << "the connection already reported the cycle";
    // b is walked first and reads a's variable before a assigns it.
    EXPECT_NE(result->source.find("  float _var_1 = _func_1(_var_2);\n  float _var_2 = _func_2(_var_1);\n"),
              std::string::npos);
}

TEST(ShaderBuilder, AbsentRootOrMetadata) {
    LogCapture log;
    // A null root gives no result at all, unlike the other failures here, which return a result
    // with an empty text.
    EXPECT_EQ(ShaderBuilder::FromStub(nullptr, "vertex"), nullptr);
    StubNode empty;
    auto result = ShaderBuilder::FromStub(&empty, "vertex");
    ASSERT_NE(result, nullptr);
    // A stub whose text was never set has no metadata: the result exists, but its text and lists
    // stay empty.
    EXPECT_EQ(result->source, "");
    EXPECT_TRUE(result->inputs.empty() && result->outputs.empty() && result->uniforms.empty() &&
                result->samplers.empty());
    EXPECT_EQ(log.LevelsAndTexts(), (std::vector<std::string>{LeveledLine(ShadersMessages::StubIsNull),
                                                              LeveledLine(ShadersMessages::StubHasNoMetadata)}));
}

TEST(ShaderBuilder, SlotWithoutSourceIsAnIncompleteGraph) {
    TintGraph g;
    // A value slot at its default lets go of its source only this way.
    g.wave.GetParamSlot("speed")->Disconnect(nullptr);
    ASSERT_EQ(g.wave.GetParamSlot("speed")->GetConnected(), nullptr);
    LogCapture log;
    auto result = ShaderBuilder::FromStub(&g.tint, "fragment");
    ASSERT_NE(result, nullptr);
    // On failure the text and every list are emptied, even though the walk had already reached
    // tint's texture.
    EXPECT_EQ(result->source, "");
    EXPECT_TRUE(result->inputs.empty() && result->outputs.empty() && result->uniforms.empty() &&
                result->samplers.empty());
    EXPECT_EQ(log.LevelsAndTexts(),
              (std::vector<std::string>{LeveledLine(ShadersMessages::BuildingShaderSource, "tint"),
                                        LeveledLine(ShadersMessages::IncompleteShaderGraph),
                                        LeveledLine(ShadersMessages::ShaderSourceFailed)}));
    // Connect(nullptr) puts the slot back on its default value node.
    g.wave.GetParamSlot("speed")->Connect(nullptr);  // back to its default for a clean teardown
}

TEST(ShaderBuilder, ReachedStubWithoutMetadata) {
    StubNode good, bare, root;
    // Neither stub has a SHADER body; the build stops at bare, which has no text.
    SetText(good, ":name \"good\"\n:returns float\n:global float gTime\n:input vec2 uv\n:output vec4 o\n");
    SetText(root, ":name \"root\"\n:param float a\n:param float b\n:global vec2 gPixelSize\n:output vec4 r\n");
    StaticValueNode<NodeTypes::Texture> unused;
    ASSERT_TRUE(root.GetParamSlot("a")->Connect(&good));
    ASSERT_TRUE(root.GetParamSlot("b")->Connect(&bare));
    LogCapture log;
    auto result = ShaderBuilder::FromStub(&root, "fragment");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->source, "");
    EXPECT_TRUE(result->inputs.empty());
    EXPECT_TRUE(result->samplers.empty());
    // Unlike the other failures, the lists keep some of what the walk collected before it stopped
    // (good's output and its global), while the text is empty.
    EXPECT_EQ(VarsOf(result->outputs), (Vars{{3, "o"}}));
    EXPECT_EQ(UniformsOf(result->uniforms), (std::vector<U>{{0, "gTime", nullptr, 0}}));
    EXPECT_EQ(log.LevelsAndTexts(),
              (std::vector<std::string>{LeveledLine(ShadersMessages::BuildingShaderSource, "root"),
                                        LeveledLine(ShadersMessages::CannotBuildShaderSource),
                                        LeveledLine(ShadersMessages::ShaderSourceFailed)}));
}

// mat4 and void parameters have no slot: the build stops in the walk with a
// message, without touching the missing slot.
TEST(ShaderBuilder, ParameterWithoutSlotEndsTheBuild) {
    // Each type is tried in turn, and the message must name the parameter and its stub.
    for (const char* type : {"mat4", "void"}) {
        SCOPED_TRACE(type);
        TintGraph g;
        StubNode root;
        SetText(root, std::string(":name \"root\"\n:param float before\n:param ") + type +
                          " m\n:param float after\nSHADER { }\n");
        // before leads into the whole tint graph, so the walk has reached stubs and uniforms
        // before it gets to m; all of them are dropped.
        ASSERT_TRUE(root.GetParamSlot("before")->Connect(&g.tint));
        LogCapture log;
        auto result = ShaderBuilder::FromStub(&root, "vertex");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->source, "");
        EXPECT_TRUE(result->inputs.empty() && result->outputs.empty() && result->uniforms.empty() &&
                    result->samplers.empty());
        EXPECT_EQ(log.LevelsAndTexts(),
                  (std::vector<std::string>{LeveledLine(ShadersMessages::BuildingShaderSource, "root"),
                                            LeveledLine(ShadersMessages::ParameterTakesNoConnection, "m", "root"),
                                            LeveledLine(ShadersMessages::ShaderSourceFailed)}));
    }
}

TEST(ShaderBuilder, TypeStrings) {
    const std::vector<std::pair<int, std::string>> known = {{0, "float"}, {1, "vec2"}, {2, "vec3"},      {3, "vec4"},
                                                            {4, "uint"},  {5, "mat4"}, {7, "sampler2D"}, {18, "void"}};
    LogCapture log;
    for (const auto& [type, name] : known)
        EXPECT_EQ(ShaderBuilder::GetTypeString(type), name);
    EXPECT_TRUE(log.Lines().empty());
    // Any code without a name, here 6 and -1, gives "UNKNOWN_TYPE" and logs UnhandledType with
    // that number, while the known codes log nothing.
    EXPECT_STREQ(ShaderBuilder::GetTypeString(6), "UNKNOWN_TYPE");
    EXPECT_STREQ(ShaderBuilder::GetTypeString(-1), "UNKNOWN_TYPE");
    EXPECT_EQ(log.LevelsAndTexts(), (std::vector<std::string>{LeveledLine(ShadersMessages::UnhandledType, 6),
                                                              LeveledLine(ShadersMessages::UnhandledType, -1)}));
}
