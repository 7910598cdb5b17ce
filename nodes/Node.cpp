#include "nodes/Node.h"

#include "nodes/CycleReport.h"
#include "nodes/NodesMessages.h"
#include "nodes/Slot.h"

#include <algorithm>
#include <cmath>
#include <limits>

// A notification walk in progress: the consumers of `node` being served one
// after another. Frames live on one process-wide stack (the system has one
// thread), so a handler that hands an event on only queues a frame.
struct Node::WalkFrame {
    enum Phase { Serve, Listeners, Advance };

    Node* node;  // null once the node is destroyed
    NodeEvent event;
    Node* argument;     // the node handed with the event; null once destroyed
    bool ownListeners;  // then the node's own listeners hear (ValueChanged, none, none)
    std::uint32_t wave;
    bool started = false;
    Phase phase = Serve;
    std::size_t index = 0;   // consumer being served, or next to serve
    Slot* served = nullptr;  // the consumer whose owner was just called
};

namespace {

constexpr std::size_t NotFound = std::numeric_limits<std::size_t>::max();

std::size_t liveNodes = 0;
std::uint64_t deliveredEvents = 0;

struct EvaluationStep {
    Node* node;  // null once destroyed
    std::size_t nextSlot;
};

// The walks' stacks, one set for the process (it has one thread). They keep
// their room, and start with enough for the depth of any ordinary graph, so
// that walks allocate nothing after start-up; deeper graphs grow them once.
struct WalkStacks {
    static constexpr std::size_t ReservedDepth = 256;

    WalkStacks() {
        frames.reserve(ReservedDepth);
        requested.reserve(ReservedDepth);
        evaluation.reserve(ReservedDepth);
    }

    std::vector<Node::WalkFrame> frames;
    std::vector<Node::WalkFrame> requested;  // asked for by the handler being called
    std::vector<EvaluationStep> evaluation;
};

WalkStacks& Stacks() {
    static WalkStacks stacks;
    return stacks;
}
std::vector<Node::WalkFrame>& WalkStack() { return Stacks().frames; }
std::vector<Node::WalkFrame>& Requested() { return Stacks().requested; }
std::vector<EvaluationStep>& EvaluationStack() { return Stacks().evaluation; }

bool walking = false;
std::uint32_t lastWave = 0;
Node* serving = nullptr;  // the owner whose handler the walk is calling

std::uint32_t NewWave() {
    if (++lastWave == 0)
        lastWave = 1;  // 0 marks a node no walk has passed
    return lastWave;
}

}  // namespace

std::size_t Node::LiveCount() { return liveNodes; }

std::uint64_t Node::DeliveredEvents() { return deliveredEvents; }

Node::Node(NodeType type_) : type(type_) {
    Stacks();  // made with the first node, so no walk is the first to allocate them
    ++liveNodes;
}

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
    LeaveWalks();
    --liveNodes;
}

void Node::LeaveWalks() {
    for (std::vector<WalkFrame>* frames : {&WalkStack(), &Requested()}) {
        for (WalkFrame& frame : *frames) {
            if (frame.node == this)
                frame.node = nullptr;
            if (frame.argument == this)
                frame.argument = nullptr;
        }
    }
    if (serving == this)
        serving = nullptr;
    if (evaluating) {
        for (EvaluationStep& step : EvaluationStack())
            if (step.node == this)
                step.node = nullptr;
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

void Node::NotifyConsumers(NodeEvent event, Node* node) { Walk({this, event, node, false, 0}); }

void Node::NotifyValueChanged() { Walk({this, ValueChanged, nullptr, true, 0}); }

void Node::Walk(const WalkFrame& frame) {
    WalkFrame request = frame;
    if (walking) {
        // A node handing on what reached it continues the change being
        // walked; anything else (a handler writing a value) is a new change.
        request.wave = !frame.ownListeners && frame.node == serving ? WalkStack().back().wave : NewWave();
        Requested().push_back(request);
        return;
    }
    walking = true;
    request.wave = NewWave();
    WalkStack().push_back(request);
    RunWalk();
    walking = false;
    serving = nullptr;
}

namespace {

// Queued frames go on the stack so that the first one asked for runs first.
void StackRequested(std::vector<Node::WalkFrame>& stack, std::vector<Node::WalkFrame>& requested) {
    for (auto it = requested.rbegin(); it != requested.rend(); ++it)
        stack.push_back(*it);
    requested.clear();
}

}  // namespace

bool Node::StartFrame(WalkFrame& frame) {
    Node* n = frame.node;
    if (n->walkFrames > 0) {
        ReportWalkCycle(n);
        return false;
    }
    const std::uint32_t bit = std::uint32_t{1} << static_cast<unsigned>(frame.event);
    if (n->walkWave == frame.wave && (n->walkedEvents & bit) != 0)
        return false;  // its consumers heard this change already, by another path
    if (n->walkWave != frame.wave) {
        n->walkWave = frame.wave;
        n->walkedEvents = 0;
    }
    n->walkedEvents |= bit;
    ++n->walkFrames;
    frame.started = true;
    return true;
}

void Node::ReportWalkCycle(Node* again) {
    // The started frames from `again` to the top are the path that led back.
    std::vector<Node*> path;
    bool on = false;
    for (const WalkFrame& frame : WalkStack()) {
        if (!frame.started || frame.node == nullptr)
            continue;
        on = on || frame.node == again;
        if (on)
            path.push_back(frame.node);
    }
    path.push_back(again);
    ReportCycle(NodesMessages::CycleInNotify, path);
}

std::size_t Node::FindConsumer(const Slot* slot, std::size_t hint) const {
    if (hint < consumers.size() && consumers[hint] == slot)
        return hint;
    auto it = std::find(consumers.begin(), consumers.end(), slot);
    return it == consumers.end() ? NotFound : static_cast<std::size_t>(it - consumers.begin());
}

void Node::RunWalk() {
    std::vector<WalkFrame>& stack = WalkStack();
    std::vector<WalkFrame>& requested = Requested();
    while (!stack.empty()) {
        WalkFrame& frame = stack.back();
        Node* n = frame.node;
        if (n == nullptr) {
            stack.pop_back();
            continue;
        }
        if (!frame.started && !StartFrame(frame)) {
            // Not walked again; a written value still reaches its own listeners.
            const bool ownListeners = frame.ownListeners;
            stack.pop_back();
            if (ownListeners) {
                n->listeners.Call(ValueChanged, nullptr, nullptr);
                StackRequested(stack, requested);
            }
            continue;
        }
        // A handler may connect or disconnect while this runs: each step
        // re-finds the slot it served, so a slot that left the list does not
        // make the next one miss the event, and slots added meanwhile are
        // served at the end.
        switch (frame.phase) {
        case WalkFrame::Serve: {
            if (frame.index >= n->consumers.size()) {
                const bool ownListeners = frame.ownListeners;
                --n->walkFrames;
                stack.pop_back();
                if (ownListeners) {
                    n->listeners.Call(ValueChanged, nullptr, nullptr);
                    StackRequested(stack, requested);
                }
                break;
            }
            Slot* slot = n->consumers[frame.index];
            frame.served = slot;
            frame.phase = WalkFrame::Listeners;
            const NodeEvent event = frame.event;
            Node* argument = frame.argument;
            Node* owner = slot->GetOwner();
            serving = owner;
            ++deliveredEvents;
            owner->OnSlotEvent(event, slot, argument);
            serving = nullptr;
            StackRequested(stack, requested);
            break;
        }
        case WalkFrame::Listeners: {
            const std::size_t at = n->FindConsumer(frame.served, frame.index);
            if (at == NotFound) {
                frame.phase = WalkFrame::Serve;  // it left; the next slid into its place
                break;
            }
            frame.index = at;
            frame.phase = WalkFrame::Advance;
            Slot* slot = frame.served;
            const NodeEvent event = frame.event;
            Node* argument = frame.argument;
            slot->GetOwner()->listeners.Call(event, slot, argument);
            StackRequested(stack, requested);
            break;
        }
        case WalkFrame::Advance: {
            const std::size_t at = n->FindConsumer(frame.served, frame.index);
            if (at != NotFound)
                frame.index = at + 1;
            frame.phase = WalkFrame::Serve;
            break;
        }
        }
    }
}

void Node::Evaluate() {
    // An evaluating node is on the stack: a cycle led back here, and the walk
    // below reports it where it finds it.
    if (upToDate || !complete || evaluating)
        return;
    // Operate may evaluate other nodes: such a call works above `base`.
    std::vector<EvaluationStep>& stack = EvaluationStack();
    const std::size_t base = stack.size();
    evaluating = true;
    stack.push_back({this, 0});
    while (stack.size() > base) {
        EvaluationStep& step = stack.back();
        Node* n = step.node;
        if (n == nullptr) {
            stack.pop_back();
            continue;
        }
        if (step.nextSlot < n->slots.size()) {
            Node* source = n->slots[step.nextSlot++]->GetConnected();
            if (source == nullptr || source->upToDate || !source->complete)
                continue;
            if (source->evaluating) {
                source->ReportEvaluationCycle();
                continue;
            }
            source->evaluating = true;
            stack.push_back({source, 0});
            continue;
        }
        n->Operate();
        // Operate may have destroyed the node; its step then says so.
        if (stack.back().node != nullptr) {
            n->upToDate = true;
            n->evaluating = false;
        }
        stack.pop_back();
    }
}

void Node::ReportEvaluationCycle() {
    std::vector<Node*> path;
    bool on = false;
    for (const EvaluationStep& step : EvaluationStack()) {
        on = on || step.node == this;
        if (on && step.node != nullptr)
            path.push_back(step.node);
    }
    path.push_back(this);
    ReportCycle(NodesMessages::CycleInEvaluate, path);
}
