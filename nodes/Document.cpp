/*
 * Registers the "Document" node class and implements the root that lists a document's graphs and
 * owns the nodes and resources handed to it through Adopt. Destruction runs in a fixed order: the
 * graphs slot is disconnected without notification, then every owned node is disconnected and
 * deleted, then the resources go. FindNode only searches the first graph.
 */
#include "nodes/Document.h"

#include "nodes/NodeClass.h"

namespace {

struct NodeClass_Document : NodeClassOf<Document> {
    NodeClass_Document()
        : NodeClassOf("Document", "the root of a document: its graphs, of which the player uses the first") {}
};
NodeClass_Document nodeClassDocument;

}  // namespace

const SlotName& Document::NameGraphs() {
    static const SlotName name = MakeSlotName("graphs");
    return name;
}

Document::Document() : Node(NodeTypes::Document), graphs(this, NameGraphs(), true, true, true) {}

Document::~Document() {
    // Owned nodes go before the resources, so nothing a node still uses is released under it.
    graphs.DisconnectAll(false);
    DestroyNodes(owned);
    resources.clear();
}

void Document::Adopt(std::vector<Node*> nodes, std::vector<std::unique_ptr<Resource>> held) {
    for (Node* node : nodes)
        if (node != this)
            owned.push_back(node);
    for (auto& resource : held)
        resources.push_back(std::move(resource));
}

void Document::DestroyNodes(std::vector<Node*>& nodes) {
    // Without inputs no node hears from another while the rest go, so the
    // teardown costs the nodes and their connections, not the paths between.
    for (Node* node : nodes)
        for (Slot* slot : node->GetSlots())
            slot->DisconnectAll(false);
    // Deleted last-made first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        delete *it;
    nodes.clear();
}

Node* Document::FindNode(std::string_view wanted) const {
    const Graph* graph = GetFirstGraph();
    return graph != nullptr ? graph->FindNode(wanted) : nullptr;
}
