#pragma once
// TimeNode ("Time"): a float value that follows the show clock. Every Time
// node, however made (Create, Clone or directly), is one of TimeListeners()
// from construction to destruction; BroadcastTime(t) sets its value to t
// (seconds) and notifies its consumers. GetValue() never evaluates.

#include "nodes/ValueNode.h"

class TimeNode : public StaticValueNode<NodeTypes::Float> {
public:
    TimeNode();                                      // at 0 s
    TimeNode(const TimeNode& source, NodeCloneTag);  // at the source's time
    ~TimeNode() override;

    void OnTime(float t) { SetValue(t); }
};
