/*
 * Loads or takes over the one document a part draws from, and keeps the first reason the part
 * cannot be used. LoadDocument reads the file, deserializes it with the file's own folder as the
 * base for the files it references, requires a first graph and evaluates it. UseDocument and
 * SwapDocument hand over a document that is already loaded. RecordRefusedPrograms and
 * RecordMissing both feed Missing().
 */
#include "player/Demopart.h"

#include "base/System.h"
#include "base/Utf8.h"
#include "document/DeserializeDocument.h"
#include "nodes/CycleReport.h"
#include "nodes/Document.h"
#include "nodes/Graph.h"
#include "render/Pass.h"

#include <memory>
#include <utility>

bool Demopart::LoadDocument(const wchar_t* path) {
    // Set before the read, so every failure message below can name the file.
    documentName = PrintablePath(path);
    std::size_t size = 0;
    std::unique_ptr<char[]> text(System::ReadFile(path, &size, MaxDocumentBytes));
    if (text == nullptr) {
        RecordMissing("cannot read " + documentName);
        return false;
    }
    DocumentLoadOptions options;
    NarrowPath(path, options.path);  // the folder its referenced files are found in
    document.reset(DeserializeDocument(text.get(), size, options));
    // The file's bytes, up to MaxDocumentBytes, are freed before the graph is evaluated rather
    // than held alongside it.
    text.reset();
    if (document == nullptr) {
        RecordMissing(documentName + " could not be loaded");
        return false;
    }
    Graph* graph = document->GetFirstGraph();
    if (graph == nullptr) {
        RecordMissing(documentName + " has no graph");
        // Dropped, so a part that failed here has a null GetDocument().
        document.reset();
        return false;
    }
    graph->EvaluateNodes();
    return true;
}

void Demopart::UseDocument(std::shared_ptr<Document> loaded, std::string name) {
    document = std::move(loaded);
    documentName = std::move(name);
}

Demopart::~Demopart() = default;

Node* Demopart::FindNode(std::string_view name) const {
    return document != nullptr ? document->FindNode(name) : nullptr;
}

void Demopart::SwapDocument(Demopart& other) {
    std::swap(document, other.document);
    std::swap(documentName, other.documentName);
}

void Demopart::RecordRefusedPrograms() {
    Graph* graph = document != nullptr ? document->GetFirstGraph() : nullptr;
    if (graph == nullptr)
        return;
    for (Node* node : graph->GetNodes())
        if (const auto* pass = dynamic_cast<const Pass*>(node); pass != nullptr && pass->Refused()) {
            RecordMissing("the driver refused the shader of " + DescribeNode(*pass) + " in " + documentName);
            // Only the first refused pass is named; stopping here spares scanning the rest of the
            // graph.
            return;
        }
}

void Demopart::RecordMissing(const std::string& what) {
    // Later problems are ignored, so Missing() names the earliest one (a bad row before a missing
    // node, for example).
    if (missing.empty())
        missing = what;
}
