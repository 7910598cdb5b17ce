#include "player/Demopart.h"

#include "base/System.h"
#include "document/DeserializeDocument.h"
#include "nodes/Document.h"
#include "nodes/Graph.h"

#include <memory>
#include <utility>

bool Demopart::LoadDocument(const wchar_t* path) {
    if (!System::PathToUtf8(path, documentName))
        documentName = "(a document)";
    std::unique_ptr<char[]> text(System::ReadFile(path));
    if (text == nullptr) {
        RecordMissing("cannot read " + documentName);
        return false;
    }
    document = DeserializeDocument(text.get());
    text.reset();
    if (document == nullptr) {
        RecordMissing(documentName + " could not be loaded");
        return false;
    }
    Graph* graph = document->GetFirstGraph();
    if (graph == nullptr) {
        RecordMissing(documentName + " has no graph");
        document = nullptr;
        return false;
    }
    graph->EvaluateNodes();
    return true;
}

Node* Demopart::FindNode(std::string_view name) const {
    return document != nullptr ? document->FindNode(name) : nullptr;
}

void Demopart::SwapDocument(Demopart& other) {
    std::swap(document, other.document);
    std::swap(documentName, other.documentName);
}

void Demopart::RecordMissing(const std::string& what) {
    if (missing.empty())
        missing = what;
}
