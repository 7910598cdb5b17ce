#pragma once
// Slot: a typed input connector of a node. A single-source slot has at most
// one source (GetConnected); a multi-source slot an ordered list without
// duplicates (GetConnections). Each source lists the slot among its consumers.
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
    // listed: counted in the owner's GetSlots() (completeness, evaluation,
    // lookup by name) and announced with SlotAdded; keyed: entered in the
    // owner's table by name object.
    Slot(NodeType type, Node* owner, SlotName name, bool multi, bool listed, bool keyed);
    virtual ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // Null clears a single-source slot; a multi-source slot refuses it
    // (false, no event).
    virtual bool Connect(Node* node);
    // A single-source slot lets go of its source whatever node is named.
    virtual void Disconnect(Node* node);
    virtual void DisconnectAll(bool notify);
    // The slot's own type, or any type for a slot of type Any.
    virtual bool Accepts(NodeType nodeType) const;
    // Value slots answer it.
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
