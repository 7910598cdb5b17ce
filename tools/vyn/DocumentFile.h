#pragma once
// Reads and loads one document file given by a command-line path, as the
// player's demo parts do.

#include <string>

class Document;
class Graph;

struct LoadedDocument {
    enum Status { Loaded, Unreadable, Rejected };
    Status status = Unreadable;
    Document* root = nullptr;  // set when Loaded; lives until the program ends
};

// path: the bytes the command line gives.
LoadedDocument LoadDocumentFile(const std::string& path);

// The root's first graph, or null (after a warning) when it has none.
Graph* FirstGraphOf(Document* root);
