#include "nodes/Document.h"

#include "nodes/NodeClass.h"

namespace {

struct NodeClass_Document : NodeClassOf<Document> {
    NodeClass_Document() : NodeClassOf("Document") {}
};
NodeClass_Document nodeClassDocument;

}  // namespace

const SlotName& Document::NameGraphs() {
    static const SlotName name = MakeSlotName("graphs");
    return name;
}

Document::Document() : Node(NodeTypes::Document), graphs(this, NameGraphs(), true, true, true) {}

Node* Document::FindNode(std::string_view wanted) const {
    const Graph* graph = GetFirstGraph();
    return graph != nullptr ? graph->FindNode(wanted) : nullptr;
}
