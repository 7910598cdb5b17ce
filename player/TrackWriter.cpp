#include "player/TrackWriter.h"

#include "base/Utf8.h"
#include "base/ValueTypes.h"
#include "nodes/Document.h"
#include "nodes/Slot.h"
#include "nodes/ValueSlot.h"
#include "player/Timeline.h"
#include "shaders/StubNode.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + Printable(text) + "\""; }

Slot* FindValueSlot(Node& node, const std::string& name) {
    if (auto* stub = dynamic_cast<StubNode*>(&node))
        return stub->GetParamSlot(name);
    for (Slot* slot : node.GetSlots())
        if (slot->GetNameText() == name)
            return slot;
    return nullptr;
}

const char* TypeName(NodeType type) {
    const ValueTypeInfo* info = ValueTypes::Find(type);
    return info != nullptr ? info->word : "node";
}

// The value node behind a value slot of type N and the node a write goes to;
// false when another kind of node (a stub) feeds the slot.
template <NodeType N>
bool Behind(Slot& slot, ValueNode<N>*& source, StaticValueNode<N>*& target) {
    auto* valueSlot = dynamic_cast<ValueSlot<N>*>(&slot);
    source = dynamic_cast<ValueNode<N>*>(slot.GetConnected());
    if (valueSlot == nullptr || source == nullptr)
        return false;
    target = dynamic_cast<StaticValueNode<N>*>(source);
    if (target == nullptr)
        target = &valueSlot->GetDefault();
    return true;
}

}  // namespace

std::unique_ptr<TrackWriter> TrackWriter::Bind(const TimelineTrack& track, Document& document,
                                               const std::string& documentName, std::string& missing) {
    std::unique_ptr<TrackWriter> writer(new TrackWriter(track));

    const std::string in = " in " + documentName;
    Node* node = document.FindNode(track.node);
    if (node == nullptr) {
        missing = "no node " + Quoted(track.node) + in;
        return nullptr;
    }
    if (track.value.empty()) {
        writer->floatTarget = dynamic_cast<StaticValueNode<NodeTypes::Float>*>(node);
        if (writer->floatTarget == nullptr) {
            missing = "node " + Quoted(track.node) + in + " is not a \"Float\" node";
            return nullptr;
        }
        return writer;
    }

    const std::size_t dot = track.value.rfind('.');
    const bool hasComponent = dot != std::string::npos && dot + 2 == track.value.size() &&
                              std::string("xyz").find(track.value[dot + 1]) != std::string::npos;
    const std::string slotName = hasComponent ? track.value.substr(0, dot) : track.value;
    Slot* slot = FindValueSlot(*node, slotName);
    if (slot == nullptr) {
        missing = (dynamic_cast<StubNode*>(node) != nullptr ? "stub " + Quoted(track.node) + in + " has no parameter "
                                                            : "node " + Quoted(track.node) + in + " has no value ") +
                  Quoted(slotName);
        return nullptr;
    }
    const std::string what = "slot " + Quoted(slotName) + " of " + Quoted(track.node) + in;
    if (slot->GetType() == NodeTypes::Float && !hasComponent) {
        ValueNode<NodeTypes::Float>* source = nullptr;
        if (!Behind<NodeTypes::Float>(*slot, source, writer->floatTarget)) {
            missing = what + " is not fed by a float value node";
            return nullptr;
        }
        return writer;
    }
    if (slot->GetType() == NodeTypes::Vec3 && hasComponent) {
        if (!Behind<NodeTypes::Vec3>(*slot, writer->vectorSource, writer->vectorTarget)) {
            missing = what + " is not fed by a vec3 value node";
            return nullptr;
        }
        writer->component = track.value[dot + 1] - 'x';
        return writer;
    }
    missing = what + " holds a " + TypeName(slot->GetType()) +
              "; a track writes a float value or one component (.x, .y, .z) of a vec3 value";
    return nullptr;
}

float TrackWriter::Evaluate(float localTime, float windowLength) { return curve.Evaluate(localTime, windowLength); }

void TrackWriter::Write(float localTime, float windowLength) {
    const float value = Evaluate(localTime, windowLength);
    if (floatTarget != nullptr) {
        floatTarget->SetValue(value);
        return;
    }
    vec3 v = vectorSource->GetValue();
    (component == 0 ? v.x : component == 1 ? v.y : v.z) = value;
    vectorTarget->SetValue(v);
}
