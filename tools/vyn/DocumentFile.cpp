/*
 * Turns a command-line path into a LoadedDocument. Standard input or a file is read up to the
 * player's document bound, then LoadDocumentText deserializes it, marking the result Rejected when
 * deserializing gives no root. Only a file path is added to the loader's options.
 */
#include "tools/vyn/DocumentFile.h"

#include "base/System.h"
#include "base/Utf8.h"
#include "nodes/Document.h"
#include "player/Demopart.h"
#include "tools/vyn/StreamInput.h"
#include "tools/vyn/VynMessages.h"

#include <memory>

LoadedDocument LoadDocumentFile(const std::string& path, const DocumentLoadOptions& options) {
    if (IsStreamInput(path)) {
        const std::optional<std::string> text = ReadStreamInput(path, static_cast<std::size_t>(Demopart::MaxDocumentBytes));
        // A failed read of the stream leaves the default status, Unreadable.
        return text ? LoadDocumentText(text->c_str(), text->size(), options) : LoadedDocument{};
    }
    std::size_t size = 0;
    std::unique_ptr<char[]> text(System::ReadFile(WidenPath(path).c_str(), &size, Demopart::MaxDocumentBytes));
    if (text == nullptr)
        return {};
    // The copy adds the path without changing the caller's options.
    DocumentLoadOptions withPath = options;
    withPath.path = path;
    return LoadDocumentText(text.get(), size, withPath);
}

LoadedDocument LoadDocumentText(const char* text, std::size_t size, const DocumentLoadOptions& options) {
    LoadedDocument loaded;
    loaded.root.reset(DeserializeDocument(text, size, options));
    // The root's presence alone decides between Loaded and Rejected.
    loaded.status = loaded.root != nullptr ? LoadedDocument::Loaded : LoadedDocument::Rejected;
    return loaded;
}

Graph* FirstGraphOf(Document* root) {
    Graph* graph = root->GetFirstGraph();
    if (graph == nullptr)
        Log(VynMessages::DocumentHasNoGraph);
    return graph;
}
