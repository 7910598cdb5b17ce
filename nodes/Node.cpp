#include "nodes/Node.h"

#include "nodes/Slot.h"

#include <algorithm>
#include <cmath>

Node::Node(NodeType type_) : type(type_) {}

Node::~Node() {
    // Listeners are expected to leave on NodeDestroyed; one that does not is
    // dropped anyway, so a forgetful listener cannot hold destruction forever.
    while (!listeners.Empty()) {
        const Listener first = listeners.First();
        first(NodeDestroyed, nullptr, nullptr);
        listeners.Remove(first);
    }
    while (!consumers.empty()) {
        Slot* slot = consumers.back();
        const std::size_t before = consumers.size();
        slot->Disconnect(this);
        // A slot class that failed to let go must not keep the loop alive.
        if (consumers.size() >= before)
            RemoveConsumer(slot);
    }
}

void Node::OnSlotEvent(NodeEvent event, Slot*, Node*) {
    if (event == ConnectionChanged)
        UpdateComplete();
    if (event == ConnectionChanged || event == ValueChanged) {
        if (upToDate) {
            upToDate = false;
            NotifyConsumers(ValueChanged, nullptr);
        }
    }
}

void Node::SetName(const std::string& text) {
    name = text;
    Notify(NameChanged, nullptr, nullptr);
}

void Node::SetPosition(float x, float y) {
    position = vec2(static_cast<float>(std::floor(static_cast<double>(x))),
                    static_cast<float>(std::floor(static_cast<double>(y))));
    Notify(LayoutChanged, nullptr, nullptr);
}

void Node::SetExtent(const vec2& pair) {
    extent = pair;
    Notify(LayoutChanged, nullptr, nullptr);
}

Slot* Node::GetSlotByName(const SlotName& slotName) const {
    auto it = slotsByName.find(slotName.get());
    return it == slotsByName.end() ? nullptr : it->second;
}

void Node::RegisterSlot(Slot* slot, bool listed, bool keyed) {
    if (listed)
        slots.push_back(slot);
    if (keyed)
        slotsByName[slot->GetName().get()] = slot;
}

void Node::ClearSlots() {
    slots.clear();
    slotsByName.clear();
}

void Node::UpdateComplete() {
    complete = std::all_of(slots.begin(), slots.end(),
                           [](const Slot* s) { return s->IsMulti() || s->GetConnected() != nullptr; });
}

void Node::AddConsumer(Slot* slot) { consumers.push_back(slot); }

void Node::RemoveConsumer(Slot* slot) { std::erase(consumers, slot); }

void Node::Notify(NodeEvent event, Slot* slot, Node* node) {
    OnSlotEvent(event, slot, node);
    listeners.Call(event, slot, node);
}

void Node::NotifyConsumers(NodeEvent event, Node* node) {
    // A handler may connect or disconnect while this runs. The walk goes by
    // index, re-reads the size and re-finds its place after each call: a slot
    // that left the list (its own handler disconnected it) does not make the
    // next one miss the event, and slots added meanwhile are served at the end.
    std::size_t i = 0;
    while (i < consumers.size()) {
        Slot* slot = consumers[i];
        Node* owner = slot->GetOwner();
        owner->OnSlotEvent(event, slot, node);
        owner->listeners.Call(event, slot, node);
        if (i < consumers.size() && consumers[i] == slot) {
            ++i;
        } else {
            auto it = std::find(consumers.begin(), consumers.end(), slot);
            if (it != consumers.end())
                i = static_cast<std::size_t>(it - consumers.begin()) + 1;
        }
    }
}

void Node::NotifyValueChanged() {
    NotifyConsumers(ValueChanged, nullptr);
    listeners.Call(ValueChanged, nullptr, nullptr);
}

void Node::Evaluate() {
    // evaluating: a cycle through single-source slots led back here; the
    // outer call finishes the work.
    if (upToDate || !complete || evaluating)
        return;
    evaluating = true;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (Node* source = slots[i]->GetConnected())
            source->Evaluate();
    }
    Operate();
    upToDate = true;
    evaluating = false;
}
