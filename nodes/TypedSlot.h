#pragma once
// TypedSlot<N, C>: a slot of NodeType N whose sources the owner reads as
// nodes of class C.
//
// The casts are checked (dynamic_cast), so a foreign class that happens to
// carry type N reads as null rather than as a wrong object.

#include "nodes/Node.h"
#include "nodes/Slot.h"

#include <cstddef>

template <NodeType N, typename C>
class TypedSlot : public Slot {
public:
    TypedSlot(Node* slotOwner, SlotName slotName, bool multiSource, bool listed, bool keyed)
        : Slot(N, slotOwner, std::move(slotName), multiSource, listed, keyed) {}

    // The single source as a C, or null.
    C* GetSource() const { return dynamic_cast<C*>(GetConnected()); }
    // Entry i of a multi-source slot as a C, or null.
    C* GetSourceAt(std::size_t i) const {
        return i < GetConnections().size() ? dynamic_cast<C*>(GetConnections()[i]) : nullptr;
    }
};
