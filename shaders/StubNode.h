#pragma once
// StubNode ("Stub"): the graph node holding one shader stub. Its text comes
// through the unlisted string slot "Source"; every text change re-analyses
// the stub and reshapes the node: one listed input slot per parameter, named
// after it. A slot whose parameter keeps its name and type survives the
// change with its connection and default value.
//
// Parameter slots: float, vec2, vec3, vec4 parameters get a ValueStubSlot<N>
// (a value node of that type or any stub), sampler2D parameters a
// ValueSlot<7> (texture nodes only); mat4 and void parameters get no slot.
//
// The node announces ShaderChanged to its consumers after every text change
// and every change of a slot's connection; mere value changes of parameter
// nodes announce nothing, since uniforms are read at every draw. A cycle of
// stubs is reported and announced once around (Node::NotifyConsumers).
//
// What this does NOT do: reject duplicate parameter names (the later one is
// the one found by name), evaluate anything (Operate is empty), or copy
// connections when cloned.

#include "nodes/Node.h"
#include "nodes/ValueSlot.h"
#include "shaders/StubMetadata.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class StubNode : public Node {
public:
    // Ordered by the records' addresses, which is declaration order (see
    // StubMetadata). A parameter without slot class maps to null.
    using ParamSlotTable = std::map<const StubVariable*, Slot*>;

    StubNode();
    // A copy of the source's current text, analysed afresh: own metadata, own
    // unconnected parameter slots.
    StubNode(const StubNode& source, NodeCloneTag);
    ~StubNode() override;

    void OnSlotEvent(NodeEvent event, Slot* slot, Node* node) override;

    ValueSlot<NodeTypes::String>& GetSourceSlot() { return sourceSlot; }
    // Where the text about to be set stands in the file the user edits (a
    // ".glsl" file, or the document's "source" string), so that problems in
    // it are also given as places an editor jumps to; null for none.
    void SetSourceOrigin(std::shared_ptr<const TextOrigin> origin) { sourceOrigin = std::move(origin); }
    static const SlotName& NameSource();

    // The current analysis, or null before the first successful one.
    const StubMetadata* GetMetadata() const { return metadata.get(); }
    const ParamSlotTable& GetParamSlots() const { return paramSlots; }
    // The slot of one parameter record of the current metadata: nullopt when
    // the record is not in the table, null when its type gets no slot.
    std::optional<Slot*> LookupParamSlot(const StubVariable* parameter) const;
    // The slot of the named parameter, or null for an unknown name or a type
    // without slot.
    Slot* GetParamSlot(const std::string& name) const;

private:
    void Reanalyse();
    void AnnounceShaderChanged();
    Slot* CreateParamSlot(const StubVariable& parameter);

    ValueSlot<NodeTypes::String> sourceSlot;
    std::shared_ptr<const TextOrigin> sourceOrigin;
    std::unique_ptr<const StubMetadata> metadata;
    ParamSlotTable paramSlots;
    std::map<std::string, Slot*> paramSlotsByName;
    std::vector<std::unique_ptr<Slot>> ownedSlots;  // every parameter slot, in no particular order
};
