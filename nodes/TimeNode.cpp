/*
 * Defines the Time node and its registered factory. Show-clock nodes stay in TimeListeners, so
 * each broadcast sets their value. Part-clock nodes leave it and get their time through OnTime
 * from whoever renders their document, which PartClocksOf finds. The factory refuses an unknown
 * "clock" before any node exists. It switches a node to the part clock only when the field reads
 * "part".
 */
#include "nodes/TimeNode.h"

#include "base/TimeListeners.h"
#include "base/Utf8.h"
#include "nodes/Document.h"
#include "nodes/NodeClass.h"
#include "nodes/NodesMessages.h"

#include <array>

namespace {

TimeListenerSet::Entry TimeEntry(TimeNode* node) { return TimeListenerSet::Entry::Bind<&TimeNode::OnTime>(node); }

constexpr std::string_view ShowClockName = "show";
constexpr std::string_view PartClockName = "part";

struct NodeClass_TimeNode : NodeClassOf<TimeNode> {
    NodeClass_TimeNode()
        : NodeClassOf("Time", "the show time in seconds, or with \"clock\": \"part\" the local time of the part that "
                              "draws the document") {}

    std::span<const DocumentField> Fields() const override {
        static constexpr std::array<DocumentField, 1> fields{{
            {"clock", FieldType::String, false, "\"show\" or \"part\"",
             "the time it follows: the show's, or the local time of the part that draws the document "
             "(seconds since the part's start)",
             "\"show\""},
        }};
        return fields;
    }

    bool CheckFields(const FieldValues& values, std::unique_ptr<FieldData>& data) const override {
        // Runs the base type check first, so String below reads a value already known to be a
        // string.
        if (!NodeClass::CheckFields(values, data))
            return false;
        // An absent clock is valid and means the show clock, the field's default.
        if (!values.Has("clock"))
            return true;
        const std::string_view clock = values.String("clock");
        if (clock != ShowClockName && clock != PartClockName) {
            Log(NodesMessages::UnknownTimeClock, values.Id(), Printable(clock).c_str());
            return false;
        }
        return true;
    }

    bool ReadFields(Node& node, const FieldValues& values, std::unique_ptr<FieldData>&, KeptResources&) const override {
        // Only "part" needs a call: a new node already follows the show clock, so "show" changes
        // nothing.
        if (values.Has("clock") && values.String("clock") == PartClockName)
            static_cast<TimeNode&>(node).SetClock(TimeClock::Part);
        return true;
    }
};
NodeClass_TimeNode nodeClassTimeNode;

}  // namespace

TimeNode::TimeNode() { TimeListeners().Add(TimeEntry(this)); }

// A clone copies the clock and joins TimeListeners only for the show clock, so a part-clock clone
// stays out like its source.
TimeNode::TimeNode(const TimeNode& source, NodeCloneTag tag) : StaticValueNode(source, tag), clock(source.clock) {
    if (clock == TimeClock::Show)
        TimeListeners().Add(TimeEntry(this));
}

// Removes whatever the clock, so no listener entry outlives its node.
TimeNode::~TimeNode() { TimeListeners().Remove(TimeEntry(this)); }

void TimeNode::SetClock(TimeClock which) {
    clock = which;
    if (clock == TimeClock::Show)
        TimeListeners().Add(TimeEntry(this));
    else
        TimeListeners().Remove(TimeEntry(this));
}

std::vector<TimeNode*> PartClocksOf(const Document& document) {
    std::vector<TimeNode*> clocks;
    // Scans only the nodes the document owns, in its order, and keeps those on the part clock.
    for (Node* node : document.OwnedNodes())
        if (auto* time = dynamic_cast<TimeNode*>(node); time != nullptr && time->GetClock() == TimeClock::Part)
            clocks.push_back(time);
    return clocks;
}
