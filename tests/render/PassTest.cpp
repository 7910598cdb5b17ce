// Building, binding and rebuilding passes through the real GLSL compiler.

#include "EventLog.h"
#include "LogCapture.h"
#include "RenderTestKit.h"

#include "drawing/Engine.h"
#include "render/RenderMessages.h"
#include "shaders/ShadersMessages.h"
#include "DriverGL.h"


#include <algorithm>
#include <string>

namespace {

// Declares one param, level, and reads the global gTransformation into the output. The tiny factor
// keeps the global in use without changing the colour much, so the program has one node-fed
// uniform and one global uniform.
const char* const LevelStub = ":name \"level\"\n"
                              ":param float level\n"
                              ":output vec4 fragColor\n"
                              ":global mat4 gTransformation\n"
                              "SHADER {\n"
                              "  fragColor = vec4(level) + gTransformation[3] * 0.001;\n"
                              "}\n";

// Declares raw uniforms that are neither a param nor a global, so nothing can feed them. The build
// must log them and still succeed.
const char* const StrayStub = ":name \"stray\"\n"
                              ":output vec4 fragColor\n"
                              "uniform vec4 stray;\n"
                              "uniform sampler2D strayMap;\n"
                              "SHADER {\n"
                              "  fragColor = stray + texture(strayMap, vec2(0.5));\n"
                              "}\n";

// The driver lists its own uniforms among the active ones.
const char* const DepthRangeStub =
    ":name \"depth range\"\n"
    ":output vec4 fragColor\n"
    "SHADER {\n"
    "  fragColor = vec4(gl_DepthRange.near, gl_DepthRange.far, gl_DepthRange.diff, 1.0);\n"
    "}\n";

// Uses an identifier that is never declared, so the fragment stage cannot compile.
const char* const BrokenStub = ":name \"broken\"\n"
                               ":param float level\n"
                               ":output vec4 fragColor\n"
                               "SHADER {\n"
                               "  fragColor = nothingOfThisName * level;\n"
                               "}\n";

const std::string BuildLine = MessageLine(RenderMessages::BuildingRenderPipeline);
const std::string FailLine = MessageLine(RenderMessages::MissingShaderResult);

// Matches by substring, because MessageLine texts carry prefixes and arguments that differ per
// line.
int CountLines(const LogCapture& log, const std::string& text) {
    const auto lines = log.Texts();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Joins PlaceStub as the vertex stage with the given fragment text. The stubs are declared before
// the pass, so the pass is destroyed first, while the nodes it connects to still exist.
struct PassKit {
    explicit PassKit(const char* fragmentText) : vertex(MakeStub(PlaceStub)), fragment(MakeStub(fragmentText)) {
        pass.GetVertexShaderSlot().Connect(vertex.get());
        pass.GetFragmentShaderSlot().Connect(fragment.get());
    }
    std::unique_ptr<StubNode> vertex;
    std::unique_ptr<StubNode> fragment;
    Pass pass;
};

}  // namespace

using PassTest = RenderGLTest;

// Two bindings are expected: gTransformation at global index 3 with no node, and level at index
// 13. Index 13 is past the 13 global indices and names no field of the block.
TEST_F(PassTest, BindsNodeUniformsAndOneRecordForAGlobalOfBothStages) {
    LogCapture log;
    PassKit kit(LevelStub);
    StaticValueNode<NodeTypes::Float> level(0.5f);
    ASSERT_TRUE(kit.fragment->GetParamSlot("level")->Connect(&level));

    kit.pass.Evaluate();
    ASSERT_TRUE(kit.pass.IsValid());
    EXPECT_EQ(CountLines(log, BuildLine), 1);

    const auto& bindings = kit.pass.GetUniformBindings();
    ASSERT_EQ(bindings.size(), 2u);
    auto global =
        std::find_if(bindings.begin(), bindings.end(), [](const UniformBinding& b) { return b.globalIndex == 3; });
    ASSERT_NE(global, bindings.end());
    EXPECT_EQ(global->node, nullptr);
    EXPECT_EQ(global->valueType, NodeTypes::Mat4);
    auto fed =
        std::find_if(bindings.begin(), bindings.end(), [&](const UniformBinding& b) { return b.node == &level; });
    ASSERT_NE(fed, bindings.end());
    EXPECT_EQ(fed->globalIndex, 13);
    EXPECT_EQ(fed->valueType, NodeTypes::Float);
    EXPECT_TRUE(kit.pass.GetTextureBindings().empty());
    EXPECT_EQ(kit.pass.WatchSlotCount(), 1u);
    ASSERT_EQ(kit.pass.GetAttributes().size(), 1u);
    EXPECT_EQ(kit.pass.GetAttributes()[0].name, "aPosition");

    // Expected defaults for a pass that sets no render state: depth test on, no culling, alpha
    // blending.
    const RenderState& state = kit.pass.GetRenderState();
    EXPECT_TRUE(state.depthTest);
    EXPECT_EQ(state.cullMode, CullNone);
    EXPECT_EQ(state.blendMode, BlendAlpha);

    // Up to date: a second evaluation builds nothing.
    kit.pass.Evaluate();
    EXPECT_EQ(CountLines(log, BuildLine), 1);
    // The device's build counter confirms that the second Evaluate compiled nothing.
    EXPECT_EQ(device->shaderBuilds, 1);
}

// A value change on a uniform's node reaches the material as one RenderChanged on its solid pass
// slot. The pass stays up to date, so evaluating it again compiles nothing.
TEST_F(PassTest, ValueChangesAreForwardedWithoutARebuild) {
    PassKit kit(LevelStub);
    StaticValueNode<NodeTypes::Float> level(0.5f);
    kit.fragment->GetParamSlot("level")->Connect(&level);
    Material material;
    material.GetSolidPassSlot().Connect(&kit.pass);
    kit.pass.Evaluate();
    EventLog heard(material);

    level.SetValue(0.75f);
    EXPECT_EQ(heard.Count(RenderChanged, &material.GetSolidPassSlot()), 1);
    EXPECT_TRUE(kit.pass.IsUpToDate());
    kit.pass.Evaluate();
    EXPECT_EQ(device->shaderBuilds, 1);
}

// The raw uniform and sampler are each logged once by name and left unbound. Only the vertex
// stage's global survives as a binding.
TEST_F(PassTest, UniformsNoRecordNamesAreSkippedAndTheBuildSucceeds) {
    LogCapture log;
    PassKit kit(StrayStub);
    kit.pass.Evaluate();
    ASSERT_TRUE(kit.pass.IsValid());
    ASSERT_EQ(kit.pass.GetUniformBindings().size(), 1u);
    EXPECT_EQ(kit.pass.GetUniformBindings()[0].globalIndex, 3);
    EXPECT_TRUE(kit.pass.GetTextureBindings().empty());
    EXPECT_TRUE(log.Has(MessageLine(RenderMessages::UniformHasNoSource, "stray")));
    EXPECT_TRUE(log.Has(MessageLine(RenderMessages::SamplerHasNoSource, "strayMap")));

    GlobalUniformBlock block{};
    kit.pass.Apply(block);  // only the global is set
    // One location was written, the global's, so the stray uniforms were never touched.
    EXPECT_EQ(device->uniformLocations.size(), 1u);
}

// A document that reads OpenGL's built-in uniforms is clean: they are the
// driver's to feed, not the document's.
TEST_F(PassTest, BuiltInUniformsAreSkippedSilently) {
    LogCapture log;
    PassKit kit(DepthRangeStub);
    kit.pass.Evaluate();
    ASSERT_TRUE(kit.pass.IsValid());
    EXPECT_EQ(log.Count(LogWarning) + log.Count(LogError), 0) << ::testing::PrintToString(log.Texts());
}

// After a failed compile the program is -1 and no bindings remain. Evaluating again does not
// retry. Only a change to the stub's source marks the pass out of date and triggers the second
// build.
TEST_F(PassTest, AFailedBuildStaysInvalidUntilTheStubChanges) {
    LogCapture log;
    PassKit kit(BrokenStub);
    StaticValueNode<NodeTypes::Float> level(0.5f);
    kit.fragment->GetParamSlot("level")->Connect(&level);

    kit.pass.Evaluate();
    EXPECT_FALSE(kit.pass.IsValid());
    EXPECT_EQ(kit.pass.GetProgram(), -1);
    EXPECT_TRUE(log.Has(FailLine));
    EXPECT_EQ(kit.pass.WatchSlotCount(), 1u);  // kept after the failure
    EXPECT_TRUE(kit.pass.GetUniformBindings().empty());

    kit.pass.Evaluate();
    EXPECT_EQ(device->shaderBuilds, 1);

    kit.fragment->GetSourceSlot().GetDefault().SetValue(LevelStub);
    EXPECT_FALSE(kit.pass.IsUpToDate());
    kit.pass.Evaluate();
    EXPECT_TRUE(kit.pass.IsValid());
    EXPECT_EQ(device->shaderBuilds, 2);
}

// With no vertex stub connected, the pass logs StubIsNull and stops before the build line or any
// compile.
TEST_F(PassTest, AnEmptyStubSlotBuildsNothing) {
    LogCapture log;
    Pass pass;
    auto fragment = MakeStub(LevelStub);
    pass.GetFragmentShaderSlot().Connect(fragment.get());
    pass.Evaluate();
    EXPECT_FALSE(pass.IsValid());
    EXPECT_TRUE(log.Has(MessageLine(ShadersMessages::StubIsNull)));
    EXPECT_EQ(CountLines(log, BuildLine), 0);
    EXPECT_EQ(device->shaderBuilds, 0);
}

// Editing the vertex stub drops only the generated vertex source; the fragment source object is
// kept as the same pointer. The rebuild regenerates only the moved stage and deletes the previous
// program. Destroying the kit then deletes the new program too.
TEST_F(PassTest, AStubEditRegeneratesOnlyItsStageAndDeletesTheReplacedProgram) {
    LogCapture log;
    auto kit = std::make_unique<PassKit>(LevelStub);
    kit->pass.Evaluate();
    const unsigned int first = static_cast<unsigned int>(kit->pass.GetProgram());
    const ShaderSource* fragmentText = kit->pass.GetFragmentSource();
    log.Clear();

    std::string edited = PlaceStub;
    // Replaces the seven characters of "place" together with its quotes, so the new name shows in
    // the BuildingShaderSource line.
    edited.replace(edited.find("\"place\""), 7, "\"moved\"");
    kit->vertex->GetSourceSlot().GetDefault().SetValue(edited);
    EXPECT_EQ(kit->pass.GetVertexSource(), nullptr);
    EXPECT_EQ(kit->pass.GetFragmentSource(), fragmentText);

    kit->pass.Evaluate();
    ASSERT_TRUE(kit->pass.IsValid());
    EXPECT_EQ(CountLines(log, MessageLine(ShadersMessages::BuildingShaderSource, "moved")), 1);
    EXPECT_EQ(CountLines(log, MessageLine(ShadersMessages::BuildingShaderSource, "level")), 0);
    EXPECT_EQ(device->deletedPrograms, std::vector<unsigned int>{first});

    const unsigned int second = static_cast<unsigned int>(kit->pass.GetProgram());
    kit->pass.Apply(GlobalUniformBlock{});
    kit.reset();
    EXPECT_EQ(device->deletedPrograms, (std::vector<unsigned int>{first, second}));
    // A deleted program stays alive while it is current. Binding 0 releases it, after which
    // glIsProgram reports it gone.
    device->BindShader(0);
    EXPECT_FALSE(glIsProgram(second));
}

// Once the level node is destroyed, its binding disappears at once. Apply before any new
// evaluation writes only the global, never the old location.
TEST_F(PassTest, ADestroyedUniformNodeIsNotReadAgain) {
    PassKit kit(LevelStub);
    auto level = std::make_unique<StaticValueNode<NodeTypes::Float>>(0.5f);
    kit.fragment->GetParamSlot("level")->Connect(level.get());
    kit.pass.Evaluate();
    ASSERT_TRUE(kit.pass.IsValid());
    int levelLocation = -1;
    for (const UniformBinding& b : kit.pass.GetUniformBindings())
        if (b.node == level.get())
            levelLocation = b.location;
    ASSERT_NE(levelLocation, -1);

    const Node* gone = level.get();
    level.reset();
    for (const UniformBinding& b : kit.pass.GetUniformBindings())
        EXPECT_NE(b.node, gone);
    device->Forget();
    kit.pass.Apply(GlobalUniformBlock{});  // before any re-evaluation
    EXPECT_EQ(std::count(device->uniformLocations.begin(), device->uniformLocations.end(), levelLocation), 0);
    EXPECT_EQ(device->uniformLocations.size(), 1u);
}

// With no device, Evaluate fails with the missing-result line and Apply writes nothing. The device
// is restored before the checks, so later tests still have it.
TEST_F(PassTest, WithoutADeviceNothingIsCompiledAndApplyDoesNothing) {
    LogCapture log;
    PassKit kit(LevelStub);
    DrawingAPI* saved = Device;
    Device = nullptr;
    kit.pass.Evaluate();
    kit.pass.Apply(GlobalUniformBlock{});
    Device = saved;
    EXPECT_FALSE(kit.pass.IsValid());
    EXPECT_TRUE(log.Has(FailLine));
    EXPECT_EQ(device->shaderBuilds, 0);
    EXPECT_TRUE(device->uniformLocations.empty());
}
