#include "nodes/TimeNode.h"

#include "base/TimeListeners.h"
#include "nodes/NodeClass.h"

namespace {

TimeListenerSet::Entry TimeEntry(TimeNode* node) { return TimeListenerSet::Entry::Bind<&TimeNode::OnTime>(node); }

struct NodeClass_TimeNode : NodeClassOf<TimeNode> {
    NodeClass_TimeNode() : NodeClassOf("Time") {}
};
NodeClass_TimeNode nodeClassTimeNode;

}  // namespace

TimeNode::TimeNode() { TimeListeners().Add(TimeEntry(this)); }

TimeNode::TimeNode(const TimeNode& source, NodeCloneTag tag) : StaticValueNode(source, tag) {
    TimeListeners().Add(TimeEntry(this));
}

TimeNode::~TimeNode() { TimeListeners().Remove(TimeEntry(this)); }
