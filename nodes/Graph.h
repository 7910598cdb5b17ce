#pragma once
// Graph ("Graph"): lists a document's working nodes in its "nodes" slot, a
// multi-source slot of type Any. It owns none of them and does no work.
//
// Shape:
//   Graph();
//   Slot& GetNodesSlot();
//   const std::vector<Node*>& GetNodes() const;   // in connection order
//   Node* FindNode(std::string_view name) const;  // first exact match, or null
//   void EvaluateNodes();                         // Evaluate() each listed node once, in order
//   static const SlotName& NameNodes();

#include "nodes/Node.h"
#include "nodes/Slot.h"

#include <string_view>
#include <vector>

class Graph : public Node {
public:
    Graph();

    Slot& GetNodesSlot() { return nodes; }
    const std::vector<Node*>& GetNodes() const { return nodes.GetConnections(); }
    Node* FindNode(std::string_view wanted) const;
    void EvaluateNodes();

    static const SlotName& NameNodes();

private:
    Slot nodes;
};
