#pragma once
// Value slots: single-source slots that always have a source, because each
// owns a private default value node and falls back to it whenever nothing
// else is connected.
//
// What this does NOT do: take several sources, or announce anything when the
// slot is destroyed.

#include "nodes/Slot.h"
#include "nodes/ValueNode.h"

template <NodeType N>
class ValueSlot : public Slot {
public:
    static_assert(N == 0 || N == 1 || N == 2 || N == 3 || N == 6 || N == 7, "no value slot of this type");
    using Value = ValueType<N>;

    // Single-source whatever `multi` says. Announces SlotAdded (when listed),
    // then ConnectionChanged for the default node.
    ValueSlot(Node* slotOwner, SlotName slotName, bool multi = false, bool listed = true, bool keyed = true);
    ~ValueSlot() override;

    // Null returns the slot to its default.
    bool Connect(Node* node) override;
    void Disconnect(Node* node) override;
    void DisconnectAll(bool notify) override;
    bool IsDefault() const override { return GetConnected() == &defaultNode; }

    // A default is written as GetDefault().SetValue(value).
    StaticValueNode<N>& GetDefault() { return defaultNode; }
    const StaticValueNode<N>& GetDefault() const { return defaultNode; }
    // The source as a value node of type N; null for a stub on a stub slot.
    ValueNode<N>* GetValueNode() const;

private:
    // Leaves the current source for the default node.
    void ReturnToDefault();

    StaticValueNode<N> defaultNode;
};

template <NodeType N>
class ValueStubSlot : public ValueSlot<N> {
public:
    static_assert(N >= 0 && N <= 3, "no stub slot of this type");

    ValueStubSlot(Node* slotOwner, SlotName slotName)
        : ValueSlot<N>(slotOwner, std::move(slotName), false, true, true) {}

    bool Accepts(NodeType nodeType) const override { return nodeType == NodeTypes::Stub || nodeType == N; }
};

extern template class ValueSlot<0>;
extern template class ValueSlot<1>;
extern template class ValueSlot<2>;
extern template class ValueSlot<3>;
extern template class ValueSlot<6>;
extern template class ValueSlot<7>;
