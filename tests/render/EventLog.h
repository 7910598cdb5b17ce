#pragma once
// Collects the events a node hears through its listener set.

#include "nodes/Node.h"

#include <vector>

struct HeardEvent {
    NodeEvent event;
    Slot* slot;
};

class EventLog {
public:
    explicit EventLog(Node& watched) : node(watched) { node.AddListener(Node::Listener::Bind<&EventLog::On>(this)); }
    ~EventLog() { node.RemoveListener(Node::Listener::Bind<&EventLog::On>(this)); }

    // Events of this code, through any slot or through the one given.
    int Count(NodeEvent event, const Slot* slot = nullptr) const {
        int n = 0;
        for (const HeardEvent& e : events)
            if (e.event == event && (slot == nullptr || e.slot == slot))
                ++n;
        return n;
    }
    void Clear() { events.clear(); }

private:
    void On(NodeEvent event, Slot* slot, Node*) { events.push_back({event, slot}); }

    Node& node;
    std::vector<HeardEvent> events;
};
