/*
 * Builds and feeds a Pass's GPU program. Operate drops the previous build and generates any
 * missing stage text from the stub slots. It watches each node that feeds a uniform or sampler,
 * links through the device, and matches the linked program's active uniforms and samplers by name
 * to generated records, producing the bindings that Apply reads at draw time. OnSlotEvent decides
 * what needs a rebuild, and ForgetNode stops reads of a destroyed node.
 */
#include "render/Pass.h"

#include "drawing/Engine.h"
#include "drawing/Texture.h"
#include "nodes/NodeClass.h"
#include "nodes/ValueNode.h"
#include "render/RenderMessages.h"
#include "shaders/GlobalUniforms.h"
#include "shaders/ShaderBuilder.h"
#include "shaders/ShaderErrors.h"

#include <map>
#include <string>

namespace {

struct NodeClass_Pass : NodeClassOf<Pass> {
    NodeClass_Pass()
        : NodeClassOf("Pass", "a GPU program generated from a vertex and a fragment stub graph; depth test on, no "
                              "culling, alpha blending") {}
};
NodeClass_Pass nodeClassPass;

using RecordTable = std::map<std::string, const ShaderUniform*>;

// Later records of the same name replace earlier ones, so a global read by
// both stages keeps the fragment stage's (identical) record.
void Enter(RecordTable& table, const std::vector<ShaderUniform>& records) {
    // The table holds pointers into the ShaderSource vectors; these stay valid because Operate
    // neither resets nor changes either source while its tables live.
    for (const ShaderUniform& record : records)
        table[record.name] = &record;
}

// OpenGL's own uniforms (gl_DepthRange and the like) are the driver's to
// feed; GLSL reserves the prefix, so no document names one.
bool IsBuiltIn(const std::string& name) { return name.rfind("gl_", 0) == 0; }

// Only indices 0..GlobalUniformCount-1 name a global; the node index and anything else do not.
bool IsGlobal(std::int32_t index) { return index >= 0 && index < Shaders::GlobalUniformCount; }

// The floats a value node holds, or null when the node is not a value node
// of that type (a foreign class never reaches the driver as a wrong type).
const float* NodeValue(Node* node, std::int32_t valueType) {
    // Each case requires the exact ValueNode instantiation for the binding's type. Any other node
    // yields null, and Apply then skips the uniform.
    switch (valueType) {
    case NodeTypes::Float:
        if (auto* n = dynamic_cast<ValueNode<NodeTypes::Float>*>(node))
            return &n->GetValue();
        break;
    case NodeTypes::Vec2:
        // The components are passed to the driver as consecutive floats starting from x.
        if (auto* n = dynamic_cast<ValueNode<NodeTypes::Vec2>*>(node))
            return &n->GetValue().x;
        break;
    case NodeTypes::Vec3:
        if (auto* n = dynamic_cast<ValueNode<NodeTypes::Vec3>*>(node))
            return &n->GetValue().x;
        break;
    case NodeTypes::Vec4:
        if (auto* n = dynamic_cast<ValueNode<NodeTypes::Vec4>*>(node))
            return &n->GetValue().x;
        break;
    case NodeTypes::Mat4:
        if (auto* n = dynamic_cast<ValueNode<NodeTypes::Mat4>*>(node))
            return n->GetValue().m;
        break;
    default:
        break;
    }
    return nullptr;
}

// Returns 0 when the node is not a texture value node or holds no texture, so the unit is bound to
// no texture.
unsigned int TextureName(Node* node) {
    auto* n = dynamic_cast<ValueNode<NodeTypes::Texture>*>(node);
    if (n == nullptr)
        return 0;
    const Texture* texture = n->GetValue();
    return texture != nullptr ? texture->texture : 0;
}

}  // namespace

// Made once, on first use, and shared by every Pass.
const SlotName& Pass::NameFragmentShader() {
    static const SlotName name = MakeSlotName("Fragment shader");
    return name;
}

const SlotName& Pass::NameVertexShader() {
    static const SlotName name = MakeSlotName("Vertex shader");
    return name;
}

// The fragment slot comes first, so evaluation brings the fragment stub up to
// date before the vertex stub.
Pass::Pass()
    : Node(NodeTypes::Pass), fragmentShader(this, NameFragmentShader(), false, true, true),
      vertexShader(this, NameVertexShader(), false, true, true) {}

// program is -1 when nothing was linked. Without a device, nothing is deleted through it.
Pass::~Pass() {
    if (program != -1 && Device != nullptr)
        Device->DeleteShader(static_cast<unsigned int>(program));
}

// Clears everything the last build produced, so an early return from Operate leaves the pass
// invalid and unbound. The cached stage texts are kept.
void Pass::Reset() {
    uniformBindings.clear();
    textureBindings.clear();
    attributes.clear();
    if (program != -1 && Device != nullptr)
        Device->DeleteShader(static_cast<unsigned int>(program));
    program = -1;
    refused = false;
    // Each slot lets go of its node quietly as it dies.
    watchSlots.clear();
    // Cleared together with watchSlots, because the two are indexed in step.
    watchedNodes.clear();
}

void Pass::Watch(const std::vector<ShaderUniform>& records) {
    for (const ShaderUniform& record : records) {
        // Global records carry no node and get no slot. A node that feeds several records gets one
        // slot per record.
        if (record.node == nullptr)
            continue;
        auto slot = std::make_unique<Slot>(record.node->GetType(), this, nullptr, false, false, false);
        slot->Connect(record.node);
        watchSlots.push_back(std::move(slot));
        watchedNodes.push_back(record.node);
    }
}

void Pass::Operate() {
    Reset();
    // A cached text survives until OnSlotEvent drops it for its stub slot; only a missing text is
    // generated again.
    if (vertexSource == nullptr)
        vertexSource = ShaderBuilder::FromStub(vertexShader.GetSource(), "vertex");
    // The fragment text is generated even when the vertex stub failed, so one evaluation tries
    // both stubs.
    if (fragmentSource == nullptr) {
        fragmentSource = ShaderBuilder::FromStub(fragmentShader.GetSource(), "fragment");
        if (fragmentSource == nullptr)
            return;
    }
    if (vertexSource == nullptr)
        return;
    Log(RenderMessages::BuildingRenderPipeline);

    // Watching comes before linking, so a pass that the driver refuses still hears of value
    // changes.
    Watch(vertexSource->samplers);
    Watch(vertexSource->uniforms);
    Watch(fragmentSource->samplers);
    Watch(fragmentSource->uniforms);

    std::unique_ptr<ShaderProgram> linked;
    if (Device != nullptr)
        linked = Device->CreateShaderFromSource(vertexSource->source.c_str(), fragmentSource->source.c_str());
    // Without a device, linked stays null: the failure is logged, but refused stays false because
    // no driver saw the text.
    if (linked == nullptr) {
        Log(RenderMessages::MissingShaderResult);
        if (Device != nullptr) {
            refused = true;
            ReportDriverErrors(Device->LastShaderFailure());
        }
        return;
    }
    // From here on, IsValid holds, even if some uniforms go unbound.
    program = static_cast<std::int32_t>(linked->program);

    // The vertex records go in first, so on a name clash the fragment record wins.
    RecordTable uniformTable;
    Enter(uniformTable, vertexSource->uniforms);
    Enter(uniformTable, fragmentSource->uniforms);
    RecordTable samplerTable;
    Enter(samplerTable, vertexSource->samplers);
    Enter(samplerTable, fragmentSource->samplers);

    for (const UniformInfo& info : linked->uniforms) {
        if (IsBuiltIn(info.name))
            continue;
        auto it = uniformTable.find(info.name);
        if (it == uniformTable.end()) {
            Log(RenderMessages::UniformHasNoSource, info.name.c_str());
            continue;
        }
        const ShaderUniform& record = *it->second;
        uniformBindings.push_back({info.location, record.node, record.globalIndex, record.type});
    }
    // Bindings follow the order in which the linked program lists its samplers, and Apply uses
    // that position as the texture unit.
    for (const SamplerInfo& info : linked->samplers) {
        if (IsBuiltIn(info.name))
            continue;
        auto it = samplerTable.find(info.name);
        if (it == samplerTable.end()) {
            Log(RenderMessages::SamplerHasNoSource, info.name.c_str());
            continue;
        }
        const ShaderUniform& record = *it->second;
        textureBindings.push_back({info.location, record.node, record.globalIndex, record.type});
    }
    // Copied last, so attributes stays empty whenever the build stopped early.
    attributes = linked->attributes;
}

// The compiler's complaints again, each naming the stub line it is about, so
// the author need not count lines in a text they never wrote.
void Pass::ReportDriverErrors(const ShaderFailure& failure) const {
    // Only a failure tied to the vertex or fragment stage is described again; any other stage has
    // no source text to point into.
    const ShaderSource* source = failure.stage == ShaderFailure::Vertex     ? vertexSource.get()
                                 : failure.stage == ShaderFailure::Fragment ? fragmentSource.get()
                                                                            : nullptr;
    if (source == nullptr)
        return;
    for (const std::string& line : Shaders::DescribeDriverErrors(*source, failure.log))
        Log(RenderMessages::DriverError, line.c_str());
    for (const PlacedDriverError& error : Shaders::PlaceDriverErrors(*source, failure.log))
        LogAtPlace(LogError, error.path, error.place, error.message);
}

void Pass::Apply(const GlobalUniformBlock& block) {
    // On an invalid pass nothing is bound, so a draw after a refused build sets no state.
    if (Device == nullptr || !IsValid())
        return;
    Device->SetRenderState(renderState);
    Device->BindShader(static_cast<unsigned int>(program));
    for (const UniformBinding& binding : uniformBindings) {
        const float* value = nullptr;
        // Globals are read from the block passed in, and node bindings from the node's current
        // value. A forgotten node (null) leaves the uniform as it was last set.
        if (binding.globalIndex != Shaders::NodeUniformIndex)
            value = GlobalUniformField(block, binding.globalIndex);
        else if (binding.node != nullptr)
            value = NodeValue(binding.node, binding.valueType);
        if (value != nullptr)
            Device->SetUniform(binding.location, binding.valueType, value);
    }
    for (std::size_t unit = 0; unit < textureBindings.size(); ++unit) {
        const UniformBinding& binding = textureBindings[unit];
        const unsigned int texture = IsGlobal(binding.globalIndex) ? 0 : TextureName(binding.node);
        Device->BindTexture(binding.location, texture, static_cast<int>(unit));
    }
}

// Nulls bindings rather than erasing them, so the position of each texture binding, and with it
// each sampler's unit, stays fixed until the next build.
void Pass::ForgetNode(Node* node) {
    for (UniformBinding& binding : uniformBindings)
        if (binding.node == node)
            binding.node = nullptr;
    for (UniformBinding& binding : textureBindings)
        if (binding.node == node)
            binding.node = nullptr;
}

void Pass::OnSlotEvent(NodeEvent event, Slot* slot, Node*) {
    // Stub slots are told apart from watch slots by their address.
    const bool stubSlot = slot == &vertexShader || slot == &fragmentShader;
    switch (event) {
    case ConnectionChanged:
    case ShaderChanged:
        // Only the changed stage's text is dropped; the other stays cached for the rebuild.
        if (stubSlot) {
            (slot == &vertexShader ? vertexSource : fragmentSource).reset();
            MarkOutOfDate();
            Notify(RenderChanged, nullptr, nullptr);
        } else if (event == ConnectionChanged && slot != nullptr && slot->GetConnected() == nullptr) {
            // A watch slot only loses its node when the node is destroyed.
            for (std::size_t i = 0; i < watchSlots.size(); ++i)
                if (watchSlots[i].get() == slot)
                    ForgetNode(watchedNodes[i]);
        }
        break;
    // A value change under a stub slot alters the stub graph and needs a rebuild; one from a
    // watched node only needs a redraw.
    case ValueChanged:
        if (stubSlot)
            MarkOutOfDate();
        Notify(RenderChanged, nullptr, nullptr);
        break;
    // Passed on to this pass's consumers unchanged.
    case RenderChanged:
        NotifyConsumers(RenderChanged, nullptr);
        break;
    default:
        break;
    }
}
