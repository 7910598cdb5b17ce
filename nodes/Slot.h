#pragma once
// Slot: a typed input connector of a node. A single-source slot has at most
// one source (GetConnected); a multi-source slot an ordered list without
// duplicates (GetConnections). Each source lists the slot among its consumers.
//
// Shape:
//   Slot(NodeType type, Node* owner, SlotName name, bool multi, bool listed, bool keyed);
//     listed: counted in owner's GetSlots() (completeness, evaluation, lookup
//             by name) and announced with SlotAdded;
//     keyed:  entered in the owner's table by name object.
//   virtual bool Connect(Node* node);       // null clears a single-source slot
//   virtual void Disconnect(Node* node);    // single-source: clears whatever node is named
//   virtual void DisconnectAll(bool notify);
//   virtual bool Accepts(NodeType type) const;  // equal type, or the slot is of type Any
//   virtual bool IsDefault() const;             // false here; value slots answer it
//
// Connect(null) on a multi-source slot is refused (returns false, no event).
//
// What this does NOT do: remove itself from its owner's slot lists when
// destroyed (owners that delete slots early call ClearSlots first), or
// announce anything when destroyed.

#include "nodes/NodeType.h"
#include "nodes/SlotName.h"

#include <string>
#include <vector>

class Node;

class Slot {
public:
    Slot(NodeType type, Node* owner, SlotName name, bool multi, bool listed, bool keyed);
    virtual ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    virtual bool Connect(Node* node);
    virtual void Disconnect(Node* node);
    virtual void DisconnectAll(bool notify);
    virtual bool Accepts(NodeType nodeType) const;
    virtual bool IsDefault() const { return false; }

    Node* GetOwner() const { return owner; }
    bool IsMulti() const { return multi; }
    Node* GetConnected() const { return connected; }
    const std::vector<Node*>& GetConnections() const { return connections; }
    SlotName GetName() const { return name; }
    // The name's text without taking a reference; empty for a private slot.
    const std::string& GetNameText() const { return SlotNameText(name); }
    NodeType GetType() const { return type; }

protected:
    // Value slots manage their single source themselves.
    void SetConnected(Node* node) { connected = node; }

private:
    Node* owner;
    bool multi;
    Node* connected = nullptr;
    std::vector<Node*> connections;
    SlotName name;
    NodeType type;
};
