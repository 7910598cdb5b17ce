/*
 * Value slots fall back to their own defaultNode: the constructor connects it, and dropping an
 * external source reconnects it, so the owner normally has a value to read. Connect, Disconnect
 * and DisconnectAll swap between an external source and the default, keeping consumer lists in
 * step. The destructor quietly detaches the default.
 */
#include "nodes/ValueSlot.h"

#include "nodes/NodesMessages.h"

namespace {

template <NodeType N>
constexpr const Message& TypeMismatch() {
    using namespace NodesMessages;
    // Only the six instantiated types have a message; any other N fails to compile here.
    static_assert(N == 0 || N == 1 || N == 2 || N == 3 || N == 6 || N == 7);
    if constexpr (N == 0)
        return FloatSlotTypeMismatch;
    else if constexpr (N == 1)
        return Vec2SlotTypeMismatch;
    else if constexpr (N == 2)
        return Vec3SlotTypeMismatch;
    else if constexpr (N == 3)
        return Vec4SlotTypeMismatch;
    else if constexpr (N == 6)
        return StringSlotTypeMismatch;
    else
        return TextureSlotTypeMismatch;
}

}  // namespace

template <NodeType N>
ValueSlot<N>::ValueSlot(Node* slotOwner, SlotName slotName, bool /*multi*/, bool listed, bool keyed)
    : Slot(N, slotOwner, std::move(slotName), false, listed, keyed) {
    // The default node is non-null and of type N, so the type check passes and the owner gets
    // ConnectionChanged at construction.
    ValueSlot::Connect(&defaultNode);
}

template <NodeType N>
ValueSlot<N>::~ValueSlot() {
    // The default node goes first and quietly; the Slot part then drops an
    // external source, also quietly.
    if (GetConnected() == &defaultNode) {
        defaultNode.RemoveConsumer(this);
        // Clearing connected leaves the Slot destructor nothing to release for the default; an
        // external source is still connected and is released there.
        SetConnected(nullptr);
    }
}

template <NodeType N>
bool ValueSlot<N>::Connect(Node* node) {
    Node* current = GetConnected();
    if (node == current)
        return true;
    if (node != nullptr && !this->Accepts(node->GetType())) {
        Log(TypeMismatch<N>());
        return false;
    }
    // Null means fall back to the default, so when the slot is already on the default it is a
    // no-op.
    if (node == nullptr && current == &defaultNode)
        return true;
    if (current != nullptr)
        current->RemoveConsumer(this);
    // For example, a slot fed by node A and given null: A drops the slot, the default takes over,
    // and one ConnectionChanged is sent.
    Node* source = node != nullptr ? node : &defaultNode;
    SetConnected(source);
    source->AddConsumer(this);
    GetOwner()->Notify(ConnectionChanged, this, nullptr);
    return true;
}

template <NodeType N>
void ValueSlot<N>::Disconnect(Node*) {
    Node* current = GetConnected();
    if (current == nullptr)
        return;
    current->RemoveConsumer(this);
    // Disconnecting while on the default empties the slot without an event. From an external
    // source the slot falls back to the default and notifies.
    if (current == &defaultNode) {
        SetConnected(nullptr);
        return;
    }
    SetConnected(&defaultNode);
    defaultNode.AddConsumer(this);
    GetOwner()->Notify(ConnectionChanged, this, nullptr);
}

template <NodeType N>
void ValueSlot<N>::DisconnectAll(bool notify) {
    Node* current = GetConnected();
    // Already on the default: nothing to drop and no event, even with notify true.
    if (current == &defaultNode)
        return;
    if (current != nullptr)
        current->RemoveConsumer(this);
    SetConnected(&defaultNode);
    defaultNode.AddConsumer(this);
    if (notify)
        GetOwner()->Notify(ConnectionChanged, this, nullptr);
}

template <NodeType N>
ValueNode<N>* ValueSlot<N>::GetValueNode() const {
    Node* source = GetConnected();
    // A source of another type gives null before any cast is tried.
    if (source == nullptr || source->GetType() != N)
        return nullptr;
    return dynamic_cast<ValueNode<N>*>(source);
}

// The member definitions live only in this file, so only these six N can be used.
template class ValueSlot<0>;
template class ValueSlot<1>;
template class ValueSlot<2>;
template class ValueSlot<3>;
template class ValueSlot<6>;
template class ValueSlot<7>;
