/*
 * Registers the "Graph" class, whose "nodes" slot accepts sources of any type. The class searches
 * that list by name and evaluates it in order.
 */
#include "nodes/Graph.h"

#include "nodes/NodeClass.h"

namespace {

struct NodeClass_Graph : NodeClassOf<Graph> {
    NodeClass_Graph()
        : NodeClassOf(
              "Graph",
              "every node of the graph, in the order the player evaluates them after loading and finds them by name") {}
};
NodeClass_Graph nodeClassGraph;

}  // namespace

const SlotName& Graph::NameNodes() {
    static const SlotName name = MakeSlotName("nodes");
    return name;
}

Graph::Graph() : Node(NodeTypes::Graph), nodes(NodeTypes::Any, this, NameNodes(), true, true, true) {}

Node* Graph::FindNode(std::string_view wanted) const {
    for (Node* node : nodes.GetConnections()) {
        // Linear and first match only, so later nodes sharing a name are never found.
        if (node->GetName() == wanted)
            return node;
    }
    return nullptr;
}

void Graph::EvaluateNodes() {
    // By index: an Operate may connect nodes to this graph.
    const auto& list = nodes.GetConnections();
    // Size is re-read each pass, so nodes connected during an Operate are evaluated too.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->Evaluate();
}
