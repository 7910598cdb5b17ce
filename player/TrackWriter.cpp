/*
 * Binds one timeline track to the place in a document it writes, then writes the evaluated curve
 * there each frame. Bind finds the node by name and either takes the node itself (empty value) or
 * a slot named by the value, optionally with a one-letter component suffix. It fills only the
 * target and source pointers that Write later tests in the order float, vec3, vec4. On failure
 * Bind returns null and writes a message naming the document and, when a close name exists, a
 * suggestion. Vector writes read the current vector from the source before replacing components,
 * so each vector target is bound together with its source.
 */
#include "player/TrackWriter.h"

#include "base/NearestName.h"
#include "base/Utf8.h"
#include "base/ValueTypes.h"
#include "nodes/Document.h"
#include "nodes/Slot.h"
#include "nodes/ValueSlot.h"
#include "player/Timeline.h"
#include "shaders/StubNode.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + Printable(text) + "\""; }

// "; did you mean ..." for a name that is not among the known ones, or "".
std::string NearHint(const std::string& name, const std::vector<std::string_view>& known) {
    // NearestName giving an empty string means nothing is close enough, and then no hint is added.
    const std::string near = NearestName(name, known);
    return near.empty() ? std::string() : "; did you mean " + Quoted(near) + "?";
}

// Only the document's first graph is searched, and null entries and unnamed nodes are skipped so
// they are never suggested.
std::vector<std::string_view> NodeNames(const Document& document) {
    std::vector<std::string_view> names;
    if (const Graph* graph = document.GetFirstGraph())
        for (const Node* node : graph->GetNodes())
            if (node != nullptr && !node->GetName().empty())
                names.push_back(node->GetName());
    return names;
}

std::vector<std::string_view> SlotNames(const Node& node) {
    std::vector<std::string_view> names;
    for (const Slot* slot : node.GetSlots())
        names.push_back(slot->GetNameText());
    return names;
}

// A stub's parameters are found through the stub itself rather than its slot list; for other nodes
// the first slot whose name text matches exactly wins.
Slot* FindValueSlot(Node& node, const std::string& name) {
    if (auto* stub = dynamic_cast<StubNode*>(&node))
        return stub->GetParamSlot(name);
    for (Slot* slot : node.GetSlots())
        if (slot->GetNameText() == name)
            return slot;
    return nullptr;
}

// The word used for a value type in the mismatch message; "node" for a type ValueTypes does not
// list.
const char* TypeName(NodeType type) {
    const ValueTypeInfo* info = ValueTypes::Find(type);
    return info != nullptr ? info->word : "node";
}

// The value node behind a value slot of type N and the node a write goes to;
// false when another kind of node (a stub) feeds the slot.
template <NodeType N>
bool Behind(Slot& slot, ValueNode<N>*& source, StaticValueNode<N>*& target) {
    auto* valueSlot = dynamic_cast<ValueSlot<N>*>(&slot);
    // The source is whatever feeds the slot, and only if it is a value node of type N.
    source = dynamic_cast<ValueNode<N>*>(slot.GetConnected());
    if (valueSlot == nullptr || source == nullptr)
        return false;
    // A static value node holds its own value and takes the write. A computing value node does
    // not, so the write goes to the slot's default node, while the source is still read for the
    // components a track leaves alone.
    target = dynamic_cast<StaticValueNode<N>*>(source);
    if (target == nullptr)
        target = &valueSlot->GetDefault();
    return true;
}

}  // namespace

std::unique_ptr<TrackWriter> TrackWriter::Bind(const TimelineTrack& track, Document& document,
                                               const std::string& documentName, std::string& missing) {
    std::unique_ptr<TrackWriter> writer(new TrackWriter(track));
    // A ramp counts as one number whatever the track's width says.
    const int width = track.ramp ? 1 : track.width;
    const std::string numbers = width == 1 ? "its keys hold 1 number" : "its keys hold " + std::to_string(width) + " numbers";

    const std::string in = " in " + documentName;
    Node* node = document.FindNode(track.node);
    if (node == nullptr) {
        missing = "no node " + Quoted(track.node) + in + NearHint(track.node, NodeNames(document));
        return nullptr;
    }
    // With no value named, the node itself is the target. Sources equal targets and component
    // stays -1, so a width-3 track on a Vec3 node writes all three components.
    if (track.value.empty()) {
        writer->floatTarget = dynamic_cast<StaticValueNode<NodeTypes::Float>*>(node);
        writer->vec3Target = dynamic_cast<StaticValueNode<NodeTypes::Vec3>*>(node);
        writer->vec4Target = dynamic_cast<StaticValueNode<NodeTypes::Vec4>*>(node);
        writer->vec3Source = writer->vec3Target;
        writer->vec4Source = writer->vec4Target;
        const bool fits = (width == 1 && writer->floatTarget != nullptr) || (width == 3 && writer->vec3Target != nullptr) ||
                          (width == 4 && writer->vec4Target != nullptr);
        if (!fits) {
            missing = "node " + Quoted(track.node) + in +
                      (width == 1 ? " is not a \"Float\" node" : width == 3 ? " is not a \"Vec3\" node" : " is not a \"Vec4\" node");
            return nullptr;
        }
        return writer;
    }

    // A suffix counts only when the last dot is followed by exactly one of x, y, z, w. For
    // example, "Orientation.x" has its dot at 11 in a string of 13, so slot "Orientation" and
    // component x. "Tint.rgb" does not match and is looked up whole.
    const std::size_t dot = track.value.rfind('.');
    const bool hasComponent = dot != std::string::npos && dot + 2 == track.value.size() &&
                              std::string("xyzw").find(track.value[dot + 1]) != std::string::npos;
    const std::string slotName = hasComponent ? track.value.substr(0, dot) : track.value;
    Slot* slot = FindValueSlot(*node, slotName);
    if (slot == nullptr) {
        missing = (dynamic_cast<StubNode*>(node) != nullptr ? "stub " + Quoted(track.node) + in + " has no parameter "
                                                            : "node " + Quoted(track.node) + in + " has no value ") +
                  Quoted(slotName) + NearHint(slotName, SlotNames(*node));
        return nullptr;
    }
    const std::string what = "slot " + Quoted(slotName) + " of " + Quoted(track.node) + in;
    const NodeType type = slot->GetType();
    if (hasComponent && width == 1) {
        // x, y and z are offsets from 'x'. 'w' comes just before 'x' in ASCII, so it is mapped to
        // 3 separately. For example, 'z' gives 2 and 'w' gives 3.
        writer->component = track.value[dot + 1] - (track.value[dot + 1] == 'w' ? 'w' - 3 : 'x');
        // A vec3 slot takes only x, y or z; ".w" falls through to the mismatch message.
        if (type == NodeTypes::Vec3 && writer->component < 3) {
            if (!Behind<NodeTypes::Vec3>(*slot, writer->vec3Source, writer->vec3Target)) {
                missing = what + " is not fed by a vec3 value node";
                return nullptr;
            }
            return writer;
        }
        if (type == NodeTypes::Vec4) {
            if (!Behind<NodeTypes::Vec4>(*slot, writer->vec4Source, writer->vec4Target)) {
                missing = what + " is not fed by a vec4 value node";
                return nullptr;
            }
            return writer;
        }
    }
    if (!hasComponent && width == 1 && type == NodeTypes::Float) {
        // The float source is not kept: Write sets the float outright and reads nothing back.
        ValueNode<NodeTypes::Float>* source = nullptr;
        if (!Behind<NodeTypes::Float>(*slot, source, writer->floatTarget)) {
            missing = what + " is not fed by a float value node";
            return nullptr;
        }
        return writer;
    }
    if (!hasComponent && width == 3 && type == NodeTypes::Vec3) {
        if (!Behind<NodeTypes::Vec3>(*slot, writer->vec3Source, writer->vec3Target)) {
            missing = what + " is not fed by a vec3 value node";
            return nullptr;
        }
        return writer;
    }
    if (!hasComponent && width == 4 && type == NodeTypes::Vec4) {
        if (!Behind<NodeTypes::Vec4>(*slot, writer->vec4Source, writer->vec4Target)) {
            missing = what + " is not fed by a vec4 value node";
            return nullptr;
        }
        return writer;
    }
    // This is reached by every other combination, for example a float slot with ".x", a vec4 slot
    // with keys of 3 numbers, or a slot of another type.
    missing = what + " holds a " + TypeName(type) + " and " + numbers + (hasComponent ? " for " + Quoted(track.value) : "") +
              "; a track writes a float value, one component (.x, .y, .z, .w) of a vector value, or a whole vec3 or "
              "vec4 value from keys of 3 or 4 numbers";
    return nullptr;
}

float TrackWriter::Evaluate(float localTime, float windowLength, int which) {
    // Ramps are handled by the curve; which picks the component's curve.
    return curve.Evaluate(localTime, windowLength, which);
}

void TrackWriter::Write(float localTime, float windowLength) {
    // The first non-null target family decides the write.
    if (floatTarget != nullptr) {
        floatTarget->SetValue(Evaluate(localTime, windowLength));
        return;
    }
    if (vec3Target != nullptr) {
        // The whole vector is read first, so components the track does not drive keep the source's
        // current value. For example, component 1 with source (1, 2, 3) and curve value 5 stores
        // (1, 5, 3).
        vec3 v = vec3Source->GetValue();
        float* parts[] = {&v.x, &v.y, &v.z};
        if (component >= 0)
            *parts[component] = Evaluate(localTime, windowLength);
        else
            for (int c = 0; c < 3; ++c)
                *parts[c] = Evaluate(localTime, windowLength, c);
        vec3Target->SetValue(v);
        return;
    }
    // Falling through to here means Bind set the vec4 pair.
    vec4 v = vec4Source->GetValue();
    float* parts[] = {&v.x, &v.y, &v.z, &v.w};
    if (component >= 0)
        *parts[component] = Evaluate(localTime, windowLength);
    else
        for (int c = 0; c < 4; ++c)
            *parts[c] = Evaluate(localTime, windowLength, c);
    vec4Target->SetValue(v);
}
