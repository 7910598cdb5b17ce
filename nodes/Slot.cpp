/*
 * Keeps both ends of a connection in step: each connect or disconnect updates the slot's sources
 * and the source node's consumer list together. It then tells the owner through Notify, except
 * during destruction.
 */
#include "nodes/Slot.h"

#include "nodes/Node.h"
#include "nodes/NodesMessages.h"

#include <algorithm>

Slot::Slot(NodeType type_, Node* owner_, SlotName name_, bool multi_, bool listed, bool keyed)
    : owner(owner_), multi(multi_), name(std::move(name_)), type(type_) {
    // Registration comes before SlotAdded, so listeners already find the slot in the owner's
    // lists.
    owner->RegisterSlot(this, listed, keyed);
    if (listed)
        owner->Notify(SlotAdded, this, nullptr);
}

// The qualified call names Slot's version, which is what runs here anyway because the derived part
// is already gone. false sends no event from a dying slot.
Slot::~Slot() { Slot::DisconnectAll(false); }

bool Slot::Accepts(NodeType nodeType) const { return type == NodeTypes::Any || nodeType == type; }

bool Slot::Connect(Node* node) {
    // Null skips the type check. It clears a single-source slot and is refused below for a
    // multi-source one.
    if (node != nullptr && !Accepts(node->GetType())) {
        Log(NodesMessages::SlotTypeMismatch);
        return false;
    }
    if (multi) {
        if (node == nullptr)
            return false;
        if (std::find(connections.begin(), connections.end(), node) != connections.end()) {
            Log(NodesMessages::AlreadyConnected);
            return false;
        }
        connections.push_back(node);
        node->AddConsumer(this);
        owner->Notify(ConnectionAdded, this, node);
        return true;
    }
    // Reconnecting the current source, or giving null to an empty slot, does nothing and sends no
    // event.
    if (node == connected)
        return true;
    // The old source drops this slot from its consumers before the new one adds it, so no node
    // lists a slot it no longer feeds.
    if (connected != nullptr)
        connected->RemoveConsumer(this);
    connected = node;
    if (node != nullptr)
        node->AddConsumer(this);
    owner->Notify(ConnectionChanged, this, nullptr);
    return true;
}

void Slot::Disconnect(Node* node) {
    // For a single-source slot the argument is ignored and ConnectionChanged is sent.
    if (!multi) {
        DisconnectAll(true);
        return;
    }
    auto it = std::find(connections.begin(), connections.end(), node);
    if (it == connections.end()) {
        Log(NodesMessages::NotConnected);
        return;
    }
    node->RemoveConsumer(this);
    connections.erase(it);
    owner->Notify(ConnectionRemoved, this, node);
}

void Slot::DisconnectAll(bool notify) {
    if (!multi) {
        if (connected != nullptr)
            connected->RemoveConsumer(this);
        connected = nullptr;
        if (notify)
            owner->Notify(ConnectionChanged, this, nullptr);
        return;
    }
    for (Node* node : connections)
        node->RemoveConsumer(this);
    connections.clear();
    if (notify)
        owner->Notify(ConnectionsCleared, this, nullptr);
}
