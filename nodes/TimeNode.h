#pragma once
// TimeNode ("Time"): a float value that follows a clock, in seconds.
//
// By default it follows the show clock: every Time node, however made
// (Create, Clone or directly), is one of TimeListeners() from construction
// to destruction, and BroadcastTime(t) sets its value to t and notifies its
// consumers.
//
// A node whose document says "clock": "part" follows instead the local time
// of the part that draws its document (show time minus the part's start), so
// a part can be moved on the timeline without editing its document: it
// leaves TimeListeners, and whoever renders the document hands it the time
// (PartClocksOf finds such nodes once; OnTime sets each).

#include "nodes/ValueNode.h"

#include <vector>

class Document;

enum class TimeClock {
    Show,  // the show time, broadcast to every listener
    Part,  // the local time of the part that draws the document
};

class TimeNode : public StaticValueNode<NodeTypes::Float> {
public:
    TimeNode();                                      // at 0 s
    TimeNode(const TimeNode& source, NodeCloneTag);  // at the source's time
    ~TimeNode() override;

    void OnTime(float t) { SetValue(t); }

    TimeClock GetClock() const { return clock; }
    // Joins or leaves TimeListeners to match.
    void SetClock(TimeClock which);

private:
    TimeClock clock = TimeClock::Show;
};

// The Time nodes of a loaded document that follow the part's clock, in the
// order the document made them.
std::vector<TimeNode*> PartClocksOf(const Document& document);
