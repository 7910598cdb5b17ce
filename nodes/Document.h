#pragma once
// Document ("Document"): the root of a loaded document; its "graphs" slot
// lists the document's graphs. It owns none of them and does no work.
//
// Shape:
//   Document();
//   TypedSlot<16, Graph>& GetGraphsSlot();
//   Graph* GetFirstGraph() const;                 // null when there is no graph
//   Node* FindNode(std::string_view name) const;  // first exact match in the first
//                                                 // graph, or null (also with no graph)
//   static const SlotName& NameGraphs();

#include "nodes/Graph.h"
#include "nodes/TypedSlot.h"

#include <string_view>

class Document : public Node {
public:
    Document();

    TypedSlot<NodeTypes::Graph, Graph>& GetGraphsSlot() { return graphs; }
    Graph* GetFirstGraph() const { return graphs.GetSourceAt(0); }
    Node* FindNode(std::string_view wanted) const;

    static const SlotName& NameGraphs();

private:
    TypedSlot<NodeTypes::Graph, Graph> graphs;
};
