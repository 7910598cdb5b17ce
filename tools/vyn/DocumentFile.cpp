#include "tools/vyn/DocumentFile.h"

#include "base/System.h"
#include "base/Utf8.h"
#include "nodes/Document.h"
#include "tools/vyn/VynMessages.h"

LoadedDocument LoadDocumentFile(const std::string& path, const DocumentLoadOptions& options) {
    LoadedDocument loaded;
    std::size_t size = 0;
    char* text = System::ReadFile(WidenPath(path).c_str(), &size);
    if (text == nullptr)
        return loaded;
    DocumentLoadOptions withPath = options;
    withPath.path = path;
    loaded.root.reset(DeserializeDocument(text, size, withPath));
    delete[] text;
    loaded.status = loaded.root != nullptr ? LoadedDocument::Loaded : LoadedDocument::Rejected;
    return loaded;
}

Graph* FirstGraphOf(Document* root) {
    Graph* graph = root->GetFirstGraph();
    if (graph == nullptr)
        Log(VynMessages::DocumentHasNoGraph);
    return graph;
}
