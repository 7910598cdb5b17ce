#pragma once
// Every message that nodes/ logs: one entry each, M(id, level, function, line,
// text[, WideFormat]), expanded into constants here and into the table that
// `vyn messages` prints. See base/Message.h.

#include "base/Message.h"

// clang-format off
#define VYN_NODES_MESSAGES(M) \
    M(SlotTypeMismatch, LogError, "Slot::Connect()", 37, "Slot and operator type mismatch") \
    M(AlreadyConnected, LogError, "Slot::Connect()", 45, "Node already connected to slot.") \
    M(NotConnected, LogError, "Slot::Disconnect()", 74, "Node was not found.") \
    M(CycleInNotify, LogWarning, "Node::NotifyConsumers()", 210, "Cycle of nodes, followed once: %s") \
    M(CycleInEvaluate, LogWarning, "Node::Evaluate()", 290, NodesMessages::CycleInNotify.text) \
    M(FloatSlotTypeMismatch, LogError, "ValueSlot<0>::Connect()", 159, NodesMessages::SlotTypeMismatch.text) \
    M(Vec2SlotTypeMismatch, LogError, "ValueSlot<1>::Connect()", 159, NodesMessages::SlotTypeMismatch.text) \
    M(Vec3SlotTypeMismatch, LogError, "ValueSlot<2>::Connect()", 159, NodesMessages::SlotTypeMismatch.text) \
    M(Vec4SlotTypeMismatch, LogError, "ValueSlot<3>::Connect()", 159, NodesMessages::SlotTypeMismatch.text) \
    M(StringSlotTypeMismatch, LogError, "ValueSlot<6>::Connect()", 159, NodesMessages::SlotTypeMismatch.text) \
    M(TextureSlotTypeMismatch, LogError, "ValueSlot<7>::Connect()", 159, NodesMessages::SlotTypeMismatch.text) \
    M(UnknownTimeClock, LogError, "TimeNode::CheckFields()", 31, "Node %d: a Time node's \"clock\" is \"show\" or \"part\", not \"%s\"")
// clang-format on

namespace NodesMessages {
VYN_NODES_MESSAGES(VYN_MESSAGE_CONSTANT)

// Every entry, in the order of the list.
inline constexpr NamedMessage All[] = {VYN_NODES_MESSAGES(VYN_MESSAGE_ROW)};
}  // namespace NodesMessages
