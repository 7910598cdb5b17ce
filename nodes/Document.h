#pragma once
// Document ("Document"): the root of a loaded document; its "graphs" slot
// lists the document's graphs.
//
// A document made by the loader owns every other node of its file and what
// they hold (Adopt): destroying the root destroys them all. Their inputs let
// go quietly first, so no change travels through a document that is going
// away, and nothing of it is left reachable.

#include "nodes/DocumentField.h"
#include "nodes/Graph.h"
#include "nodes/TypedSlot.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Document : public Node {
public:
    // Something the document's nodes use that the document keeps alive for
    // them (the loader's textures), released after the nodes.
    using Resource = DocumentResource;

    Document();
    ~Document() override;

    TypedSlot<NodeTypes::Graph, Graph>& GetGraphsSlot() { return graphs; }
    // Null when there is no graph.
    Graph* GetFirstGraph() const { return graphs.GetSourceAt(0); }
    // The first node of exactly that name in the first graph, or null (also
    // without a graph).
    Node* FindNode(std::string_view wanted) const;

    // Takes ownership of the nodes (this root excluded) and resources.
    void Adopt(std::vector<Node*> nodes, std::vector<std::unique_ptr<Resource>> resources);
    std::size_t OwnedNodeCount() const { return owned.size(); }
    // Every node of the document but the root, in the order they were made.
    const std::vector<Node*>& OwnedNodes() const { return owned; }

    // The files the document's nodes referenced when it was loaded, as the
    // user opens them, refused ones included (what `vyn live` watches).
    void SetReferencedFiles(std::vector<std::string> files) { referencedFiles = std::move(files); }
    const std::vector<std::string>& ReferencedFiles() const { return referencedFiles; }

    // Disconnects every listed slot of the nodes without a notification,
    // then destroys them, the last one first: the teardown of the root, and
    // of a load refused half way.
    static void DestroyNodes(std::vector<Node*>& nodes);

    static const SlotName& NameGraphs();

private:
    TypedSlot<NodeTypes::Graph, Graph> graphs;
    std::vector<Node*> owned;
    std::vector<std::unique_ptr<Resource>> resources;
    std::vector<std::string> referencedFiles;
};
