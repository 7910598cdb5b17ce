#pragma once
// TimeNode ("Time"): a float value that follows the show clock. Every Time
// node, however made (Create, Clone or directly), is one of TimeListeners()
// from construction to destruction; BroadcastTime(t) sets its value to t
// (seconds) and notifies its consumers.
//
// Shape:
//   TimeNode();                                   // value 0.0
//   TimeNode(const TimeNode& source, NodeCloneTag); // the source's value
//   void OnTime(float t);                         // SetValue(t)
//   GetValue() never evaluates.

#include "nodes/ValueNode.h"

class TimeNode : public StaticValueNode<NodeTypes::Float> {
public:
    TimeNode();
    TimeNode(const TimeNode& source, NodeCloneTag);
    ~TimeNode() override;

    void OnTime(float t) { SetValue(t); }
};
