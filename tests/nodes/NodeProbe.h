#pragma once
// Test helpers: a node that records what reaches it and counts its Operate
// calls, and a listener that records what it is called with.

#include "nodes/Node.h"
#include "nodes/Slot.h"
#include "nodes/ValueSlot.h"

#include <memory>
#include <vector>

struct EventRecord {
    NodeEvent event;
    Slot* slot;
    Node* node;
    friend bool operator==(const EventRecord&, const EventRecord&) = default;
};

class ProbeNode : public Node {
public:
    explicit ProbeNode(NodeType nodeType = NodeTypes::Scene, std::vector<Node*>* operateLog = nullptr)
        : Node(nodeType), log(operateLog) {}
    // Owned slots go before the Node part, as with member slots.
    ~ProbeNode() override { owned.clear(); }

    void Operate() override {
        ++operated;
        if (log != nullptr)
            log->push_back(this);
    }
    void OnSlotEvent(NodeEvent event, Slot* slot, Node* node) override {
        if (record)
            events.push_back({event, slot, node});
        Node::OnSlotEvent(event, slot, node);
    }

    Slot& AddSlot(NodeType slotType, bool multi, bool listed = true, bool keyed = true, SlotName slotName = {}) {
        owned.push_back(std::make_unique<Slot>(slotType, this, std::move(slotName), multi, listed, keyed));
        return *owned.back();
    }
    template <NodeType N>
    ValueSlot<N>& AddValueSlot(SlotName slotName = {}) {
        auto slot = std::make_unique<ValueSlot<N>>(this, std::move(slotName));
        auto& ref = *slot;
        owned.push_back(std::move(slot));
        return ref;
    }
    // Destroys one owned slot while the node lives; like every owner that
    // does so, it first empties its slot lists.
    void DestroySlot(Slot* slot) {
        ClearSlots();
        std::erase_if(owned, [&](const auto& p) { return p.get() == slot; });
    }

    using Node::MarkOutOfDate;

    int operated = 0;
    bool record = true;
    std::vector<EventRecord> events;
    std::vector<Node*>* log;

private:
    std::vector<std::unique_ptr<Slot>> owned;
};

// Records what a node's listener set delivers. It leaves the node when the
// node announces its destruction, or when the log itself goes first.
class ListenerLog {
public:
    ListenerLog() = default;
    explicit ListenerLog(Node& node) { Watch(node); }
    ~ListenerLog() {
        if (watched != nullptr)
            watched->RemoveListener(Bind());
    }
    ListenerLog(const ListenerLog&) = delete;
    ListenerLog& operator=(const ListenerLog&) = delete;

    void Watch(Node& node) {
        watched = &node;
        node.AddListener(Bind());
    }

    std::vector<EventRecord> events;

private:
    void On(NodeEvent event, Slot* slot, Node* node) {
        events.push_back({event, slot, node});
        if (event == NodeDestroyed) {
            watched->RemoveListener(Bind());
            watched = nullptr;
        }
    }
    Node::Listener Bind() { return Node::Listener::Bind<&ListenerLog::On>(this); }

    Node* watched = nullptr;
};
