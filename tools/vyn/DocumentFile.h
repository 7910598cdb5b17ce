#pragma once
// Reads and loads one document file given by a command-line path, as the
// player's demo parts do.

#include "document/DeserializeDocument.h"
#include "nodes/Document.h"

#include <memory>
#include <string>

class Graph;

struct LoadedDocument {
    enum Status { Loaded, Unreadable, Rejected };
    Status status = Unreadable;
    std::unique_ptr<Document> root;  // set when Loaded; owns every node of the document
};

// path: the bytes the command line gives. A regular file is read only when
// it holds at most Demopart::MaxDocumentBytes, as the player reads documents;
// "-" (standard input) is read as StreamInput reads it, to the same bound.
LoadedDocument LoadDocumentFile(const std::string& path, const DocumentLoadOptions& options = {});
// A document's text, read already (size bytes, then a 0).
LoadedDocument LoadDocumentText(const char* text, std::size_t size, const DocumentLoadOptions& options = {});

// The root's first graph, or null (after a warning) when it has none.
Graph* FirstGraphOf(Document* root);
