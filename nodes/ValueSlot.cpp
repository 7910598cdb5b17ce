#include "nodes/ValueSlot.h"

#include "base/Logger.h"

#include <array>

namespace {

// "[ValueSlot<N>::Connect():159]: " for a one-digit N.
template <NodeType N>
constexpr auto ConnectPrefix() {
    static_assert(N >= 0 && N <= 9);
    constexpr wchar_t text[] = L"[ValueSlot<N>::Connect():159]: ";
    std::array<wchar_t, sizeof text / sizeof text[0]> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = text[i] == L'N' ? static_cast<wchar_t>(L'0' + N) : text[i];
    return out;
}

}  // namespace

template <NodeType N>
ValueSlot<N>::ValueSlot(Node* slotOwner, SlotName slotName, bool /*multi*/, bool listed, bool keyed)
    : Slot(N, slotOwner, std::move(slotName), false, listed, keyed) {
    ValueSlot::Connect(&defaultNode);
}

template <NodeType N>
ValueSlot<N>::~ValueSlot() {
    // The default node goes first and quietly; the Slot part then drops an
    // external source, also quietly.
    if (GetConnected() == &defaultNode) {
        defaultNode.RemoveConsumer(this);
        SetConnected(nullptr);
    }
}

template <NodeType N>
bool ValueSlot<N>::Connect(Node* node) {
    Node* current = GetConnected();
    if (node == current)
        return true;
    if (node != nullptr && !this->Accepts(node->GetType())) {
        static constexpr auto prefix = ConnectPrefix<N>();
        Logger::Log(LogError, prefix.data(), "Slot and operator type mismatch");
        return false;
    }
    if (node == nullptr && current == &defaultNode)
        return true;
    if (current != nullptr)
        current->RemoveConsumer(this);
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
    if (source == nullptr || source->GetType() != N)
        return nullptr;
    return dynamic_cast<ValueNode<N>*>(source);
}

template class ValueSlot<0>;
template class ValueSlot<1>;
template class ValueSlot<2>;
template class ValueSlot<3>;
template class ValueSlot<6>;
template class ValueSlot<7>;
