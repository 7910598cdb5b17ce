#pragma once
// Node: the base of every graph object. A node has typed input slots (owned by
// the concrete class), the list of slots it feeds (its consumers), listeners,
// a name and an editor layout.
//
// Changes are pushed: a node whose input changed marks itself out of date and
// forwards ValueChanged to its consumers, but only if it was up to date, which
// ends propagation at nodes nobody has evaluated since and around cycles.
// Results are pulled: Evaluate() evaluates the sources of the listed
// single-source slots, then Operate(), then the node is up to date.
//
// Safety decisions:
// - Graphs come from documents, so walks over them keep their own stacks on
//   the heap: the native stack stays flat however long a chain of nodes is.
// - Notifications are walked depth first, in the order a recursive walk would
//   take, but a NotifyConsumers asked for by a handler while a walk runs is
//   queued and starts as soon as that handler returns (its own listeners are
//   called before it, not after). The outermost call returns when the whole
//   walk is done.
// - A notification that comes back to a node whose consumers are still being
//   walked is a cycle: it is not walked again, and the cycle is reported once
//   (ReportCycle). A node that hands on what reached it is walked once per
//   change even when several paths lead there, so a dense graph costs its
//   edges, not its paths; a separate change (a value written by a handler)
//   is a walk of its own.
// - Evaluate() is cycle-safe the same way: a source already being evaluated
//   is skipped and the cycle reported.
// - NotifyConsumers tolerates handlers that connect or disconnect while it
//   runs (including a consumer slot destroyed by its own owner's handler),
//   and a node destroyed during a walk or an evaluation drops out of it.
// - Destruction does not rely on listeners removing themselves on
//   NodeDestroyed: each one is called once and dropped.
//
// What this does NOT do: own sources, consumers or slots; detect cycles when
// connecting; copy (nodes are identities; registry factories clone them).

#include "base/Delegate.h"
#include "base/Math.h"
#include "nodes/NodeType.h"
#include "nodes/SlotName.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Slot;

// Passed to clone constructors (NodeClassOf<C>::Clone) to tell them from copies.
struct NodeCloneTag {};

class Node {
public:
    using Listener = Delegate<NodeEvent, Slot*, Node*>;
    using ListenerSet = DelegateSet<NodeEvent, Slot*, Node*>;

    // Complete, out of date, without slots.
    explicit Node(NodeType type);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual void Operate() {}
    virtual void OnSlotEvent(NodeEvent event, Slot* slot, Node* node);
    virtual void SetName(const std::string& text);
    virtual const std::string& GetName() const { return name; }
    // Stores (floor(x), floor(y)).
    virtual void SetPosition(float x, float y);
    virtual vec2 GetPosition() const { return position; }

    NodeType GetType() const { return type; }
    bool IsComplete() const { return complete; }
    bool IsUpToDate() const { return upToDate; }

    // The listed slots in creation order.
    const std::vector<Slot*>& GetSlots() const { return slots; }
    // The keyed slot entered under this exact name object, or null.
    Slot* GetSlotByName(const SlotName& slotName) const;
    void RegisterSlot(Slot* slot, bool listed, bool keyed);
    void ClearSlots();
    void UpdateComplete();

    // Every slot this node feeds, once per connection, in connection order.
    const std::vector<Slot*>& GetConsumers() const { return consumers; }
    void AddConsumer(Slot* slot);
    // Removes every occurrence, keeping the order of the rest.
    void RemoveConsumer(Slot* slot);

    bool AddListener(const Listener& listener) { return listeners.Add(listener); }
    bool RemoveListener(const Listener& listener) { return listeners.Remove(listener); }
    const ListenerSet& GetListeners() const { return listeners; }

    // Own OnSlotEvent, then own listeners.
    void Notify(NodeEvent event, Slot* slot, Node* node);
    // Each consumer slot's owner (Notify with that slot), walked as above.
    void NotifyConsumers(NodeEvent event, Node* node);
    // NotifyConsumers(ValueChanged), then own listeners.
    void NotifyValueChanged();
    void Evaluate();

    // Set once a cycle through this node has been reported (ReportCycle).
    bool IsInReportedCycle() const { return inReportedCycle; }
    void MarkInReportedCycle() { inReportedCycle = true; }

    // Nodes alive in the process, for checks that nothing of a freed document
    // stays behind.
    static std::size_t LiveCount();
    // Events delivered to consumers by NotifyConsumers so far, for checks of
    // what a walk costs.
    static std::uint64_t DeliveredEvents();

    // A notification walk's step; internal to Node.cpp.
    struct WalkFrame;

protected:
    // For classes that override OnSlotEvent and invalidate themselves.
    void MarkOutOfDate() { upToDate = false; }
    bool IsEvaluating() const { return evaluating; }

private:
    static void Walk(const WalkFrame& frame);
    static void RunWalk();
    static bool StartFrame(WalkFrame& frame);
    static void ReportWalkCycle(Node* again);
    void ReportEvaluationCycle();
    std::size_t FindConsumer(const Slot* slot, std::size_t hint) const;
    void LeaveWalks();

    bool complete = true;
    NodeType type;
    bool upToDate = false;
    bool evaluating = false;         // on the evaluation stack
    bool inReportedCycle = false;    // see ReportCycle
    int walkFrames = 0;              // started, unfinished notification walks of this node
    std::uint32_t walkWave = 0;      // the wave that last walked this node (0: none)
    std::uint32_t walkedEvents = 0;  // events walked in that wave, one bit per NodeEvent
    std::vector<Slot*> consumers;
    ListenerSet listeners;
    std::string name;
    vec2 position{0.0f, 0.0f};
    std::vector<Slot*> slots;
    std::unordered_map<const std::string*, Slot*> slotsByName;  // keyed by name object identity
};
