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
// Shape:
//   explicit Node(NodeType type);          // complete, out of date, no slots
//   virtual void Operate();                // does nothing by default
//   virtual void OnSlotEvent(NodeEvent, Slot*, Node*);
//   virtual SetName / GetName / SetPosition / GetPosition / SetExtent / GetExtent
//   Notify(event, slot, node)              // own OnSlotEvent, then own listeners
//   NotifyConsumers(event, node)           // each consumer slot's owner + its listeners
//   NotifyValueChanged()                   // NotifyConsumers(ValueChanged) + own listeners
//   Evaluate()
//
// Safety decisions:
// - Evaluate() guards against re-entry, so a cycle through single-source slots
//   is operated once per evaluation instead of recursing forever.
// - NotifyConsumers tolerates handlers that connect or disconnect while it
//   runs (including a consumer slot destroyed by its own owner's handler).
// - Destruction does not rely on listeners removing themselves on
//   NodeDestroyed: each one is called once and dropped.
//
// What this does NOT do: own sources, consumers or slots; detect cycles when
// connecting; copy (nodes are identities; registry factories clone them).

#include "base/Delegate.h"
#include "base/Math.h"
#include "nodes/NodeType.h"
#include "nodes/SlotName.h"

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
    virtual void SetExtent(const vec2& pair);
    virtual vec2 GetExtent() const { return extent; }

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

    void Notify(NodeEvent event, Slot* slot, Node* node);
    void NotifyConsumers(NodeEvent event, Node* node);
    void NotifyValueChanged();
    void Evaluate();

protected:
    // For classes that override OnSlotEvent and invalidate themselves.
    void MarkOutOfDate() { upToDate = false; }
    bool IsEvaluating() const { return evaluating; }

private:
    bool complete = true;
    NodeType type;
    bool upToDate = false;
    bool evaluating = false;  // inside Evaluate(): a cycle came back here
    std::vector<Slot*> consumers;
    ListenerSet listeners;
    std::string name;
    vec2 position{0.0f, 0.0f};
    vec2 extent{0.0f, 0.0f};
    std::vector<Slot*> slots;
    std::unordered_map<const std::string*, Slot*> slotsByName;  // keyed by name object identity
};
