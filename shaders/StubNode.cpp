/*
 * Defines the "Stub" node. Its node class reads the document's "source" or "file" field into the
 * node's Source slot, and the node turns that text into metadata and one slot per parameter. A
 * ValueChanged on the Source slot runs Reanalyse, which rebuilds the metadata and the parameter
 * slots, keeping any slot whose name and type still fit so that its connection stays. Connection
 * and relevant value changes are then passed on to consumers as ShaderChanged. paramSlots maps
 * parameter records to slots, paramSlotsByName maps names to slots, and ownedSlots holds the slots
 * this node created.
 */
#include "shaders/StubNode.h"

#include "base/Utf8.h"
#include "nodes/NodeClass.h"
#include "shaders/ShadersMessages.h"
#include "shaders/StubAnalyzer.h"

#include <algorithm>
#include <array>

namespace {

struct NodeClass_StubNode : NodeClassOf<StubNode> {
    NodeClass_StubNode()
        : NodeClassOf("Stub", "a GLSL function with its metadata header, which passes join into whole shaders") {}

    // The text is inline ("source") or in a file ("file"): either one is
    // required, and a node checks the form it uses.
    static constexpr DocumentField Source{
        "source", FieldType::String, true, "UTF-8 text; required unless \"file\" is given",
        "the stub: GLSL with its metadata lines; becomes the \"Source\" slot's value"};
    static constexpr DocumentField File{
        "file", FieldType::String, true, "a path relative to the document's folder, inside it",
        "a file holding the stub's text (\".glsl\"), read when the document loads, in place of \"source\""};

    // The File entry is copied here with its third field false, unlike the constant. CheckFields
    // checks a node against the unmodified constant of whichever form it uses.
    std::span<const DocumentField> Fields() const override {
        static constexpr std::array<DocumentField, 2> fields{{
            Source,  // the form a node without "file" uses
            {File.key, File.type, false, File.range, File.meaning},
        }};
        return fields;
    }

    bool CheckFields(const FieldValues& values, std::unique_ptr<FieldData>&) const override {
        // Giving both fails the whole node. Giving neither is checked below against Source.
        if (values.Has("source") && values.Has("file")) {
            Log(ShadersMessages::StubNeedsSourceOrFile, values.Id());
            return false;
        }
        if (!values.CheckTypesOf({values.Has("file") ? &File : &Source, 1}))
            return false;
        // File text is checked in ReadFields, once its bytes have been read.
        if (values.Has("source"))
            CheckStubText(values.String("source"), values.Id());
        return true;
    }

    bool ReadFields(Node& node, const FieldValues& values, std::unique_ptr<FieldData>&, KeptResources&) const override {
        auto& stub = static_cast<StubNode&>(node);
        if (values.Has("source")) {
            std::optional<TextOrigin> origin = values.StringOrigin("source");
            // The origin is set before the value, because SetValue starts the analysis, and that
            // analysis places problems only when it has an origin.
            if (origin)
                stub.SetSourceOrigin(std::make_shared<const TextOrigin>(std::move(*origin)));
            stub.GetSourceSlot().GetDefault().SetValue(std::string(values.String("source")));
            return true;
        }
        // A file that cannot be read leaves the stub empty: it builds nothing.
        std::optional<ReferencedFile> file = values.ReadReference("file");
        // Still true: the node stays, with an empty Source slot.
        if (!file)
            return true;
        CheckStubText(file->bytes, values.Id());
        stub.SetSourceOrigin(std::make_shared<const TextOrigin>(TextOrigin::WholeFile(file->path)));
        stub.GetSourceSlot().GetDefault().SetValue(std::move(file->bytes));
        return true;
    }

    // Warnings only: text the analyzer will not see, bytes that are not UTF-8.
    static void CheckStubText(std::string_view source, std::int32_t id) {
        // The analyzer reads the text as a C string, so nothing after a NUL reaches it, and the
        // UTF-8 check is cut at the same point.
        const std::size_t nul = source.find('\0');
        if (nul != std::string_view::npos) {
            Log(ShadersMessages::StubHasNulByte, id, nul);
            source = source.substr(0, nul);
        }
        const std::size_t invalid = FindInvalidUtf8(source);
        if (invalid != std::string_view::npos)
            Log(ShadersMessages::StubNotUtf8, id, invalid);
    }
};
NodeClass_StubNode nodeClassStubNode;

}  // namespace

const SlotName& StubNode::NameSource() {
    // Made on first use and shared by every StubNode.
    static const SlotName name = MakeSlotName("Source");
    return name;
}

StubNode::StubNode() : Node(NodeTypes::Stub), sourceSlot(this, NameSource(), false, false, true) {}

StubNode::StubNode(const StubNode& source, NodeCloneTag)
    : Node(NodeTypes::Stub), sourceSlot(this, NameSource(), false, false, true) {
    // Only the text is copied from the source node. Metadata and parameter slots come from the
    // analysis that SetValue starts here.
    ValueNode<NodeTypes::String>* text = source.sourceSlot.GetValueNode();
    // SetValue announces the change through the Source slot, which analyses it.
    sourceSlot.GetDefault().SetValue(text != nullptr ? text->GetValue() : std::string());
}

StubNode::~StubNode() {
    // The maps hold raw pointers into ownedSlots, and paramSlots is keyed by the metadata's
    // records, so both maps are emptied before the slots and the metadata are destroyed.
    paramSlots.clear();
    paramSlotsByName.clear();
    ClearSlots();
    ownedSlots.clear();
    metadata.reset();
}

std::optional<Slot*> StubNode::LookupParamSlot(const StubVariable* parameter) const {
    // nullopt means the record is not one of the current metadata's parameters. A found entry
    // holds null when the parameter's type has no slot.
    auto it = paramSlots.find(parameter);
    if (it == paramSlots.end())
        return std::nullopt;
    return it->second;
}

Slot* StubNode::GetParamSlot(const std::string& parameterName) const {
    auto it = paramSlotsByName.find(parameterName);
    return it == paramSlotsByName.end() ? nullptr : it->second;
}

void StubNode::OnSlotEvent(NodeEvent event, Slot* slot, Node*) {
    switch (event) {
    case ConnectionChanged:
        UpdateComplete();
        AnnounceShaderChanged();
        break;
    case ShaderChanged:
        AnnounceShaderChanged();
        break;
    case ValueChanged:
        // Only the node's own Source slot reanalyses; another slot's value change is announced
        // only when that slot is connected to a stub node.
        if (slot == &sourceSlot) {
            Reanalyse();
            AnnounceShaderChanged();
        } else if (slot != nullptr && slot->GetConnected() != nullptr &&
                   slot->GetConnected()->GetType() == NodeTypes::Stub) {
            AnnounceShaderChanged();
        }
        break;
    default:
        break;
    }
}

// A cycle of stubs ends where the walk comes back (Node::NotifyConsumers).
void StubNode::AnnounceShaderChanged() { NotifyConsumers(ShaderChanged, nullptr); }

Slot* StubNode::CreateParamSlot(const StubVariable& parameter) {
    SlotName slotName = MakeSlotName(parameter.name);
    // Mat4, Void and any other type get null, so such a parameter is recorded with no slot.
    switch (parameter.type) {
    case ValueTypes::Float:
        return new ValueStubSlot<NodeTypes::Float>(this, std::move(slotName));
    case ValueTypes::Vec2:
        return new ValueStubSlot<NodeTypes::Vec2>(this, std::move(slotName));
    case ValueTypes::Vec3:
        return new ValueStubSlot<NodeTypes::Vec3>(this, std::move(slotName));
    case ValueTypes::Vec4:
        return new ValueStubSlot<NodeTypes::Vec4>(this, std::move(slotName));
    case ValueTypes::Texture:
        return new ValueSlot<NodeTypes::Texture>(this, std::move(slotName), false, true, true);
    default:
        return nullptr;
    }
}

void StubNode::Reanalyse() {
    ValueNode<NodeTypes::String>* textNode = sourceSlot.GetValueNode();
    const std::string empty;
    const std::string& text = textNode != nullptr ? textNode->GetValue() : empty;
    std::unique_ptr<StubMetadata> fresh = StubAnalyzer::FromText(text.c_str(), sourceOrigin.get());
    // A failed analysis (no name) leaves the previous metadata and slots as they were.
    if (!fresh)
        return;
    // FromText leaves the origin empty, so it is attached here.
    fresh->origin = sourceOrigin;

    // The old table is keyed by the old metadata's records, so it goes first.
    paramSlots.clear();
    std::unique_ptr<const StubMetadata> previous = std::move(metadata);
    metadata = std::move(fresh);
    ClearSlots();
    std::vector<std::unique_ptr<Slot>> previousSlots = std::move(ownedSlots);
    ownedSlots.clear();

    for (const StubVariable& parameter : metadata->parameters) {
        auto old = paramSlotsByName.find(parameter.name);
        // A slot is reused when the old one of that name accepts the new type, so its connection
        // survives. Clearing the map entry stops a second parameter of the same name from taking
        // the same slot.
        if (old != paramSlotsByName.end() && old->second != nullptr && old->second->Accepts(parameter.type)) {
            Slot* slot = old->second;
            old->second = nullptr;
            RegisterSlot(slot, true, true);
            paramSlots[&parameter] = slot;
            // The reused slot's owner moves along with it, so clearing previousSlots below does
            // not delete it.
            auto owned = std::find_if(previousSlots.begin(), previousSlots.end(),
                                      [slot](const std::unique_ptr<Slot>& s) { return s.get() == slot; });
            if (owned != previousSlots.end())
                ownedSlots.push_back(std::move(*owned));
            continue;
        }
        // Created before it is entered anywhere: its construction announces
        // SlotAdded and ConnectionChanged, and the handlers may look around.
        std::unique_ptr<Slot> slot(CreateParamSlot(parameter));
        // Recorded even when null, so LookupParamSlot finds every current parameter.
        paramSlots[&parameter] = slot.get();
        if (slot)
            ownedSlots.push_back(std::move(slot));
    }

    // What was not carried over goes: vanished, renamed or retyped
    // parameters, and duplicates shadowed by a later namesake. Deleting a slot
    // drops its connection quietly.
    previousSlots.clear();
    paramSlotsByName.clear();
    // paramSlots is ordered by record address, which is declaration order, so with duplicate names
    // the later parameter's slot wins. For example, ":param float a" followed by ":param vec2 a"
    // leaves "a" naming the vec2 slot.
    for (const auto& [parameter, slot] : paramSlots)
        paramSlotsByName[parameter->name] = slot;
}
