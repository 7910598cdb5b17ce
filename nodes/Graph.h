#pragma once
// Graph ("Graph"): lists a document's working nodes in its "nodes" slot, a
// multi-source slot of type Any. It owns none of them and does no work.

#include "nodes/Node.h"
#include "nodes/Slot.h"

#include <string_view>
#include <vector>

class Graph : public Node {
public:
    Graph();

    Slot& GetNodesSlot() { return nodes; }
    // In connection order.
    const std::vector<Node*>& GetNodes() const { return nodes.GetConnections(); }
    // The first node of exactly that name, or null.
    Node* FindNode(std::string_view wanted) const;
    // Evaluate() on each listed node once, in order.
    void EvaluateNodes();

    static const SlotName& NameNodes();

private:
    Slot nodes;
};
