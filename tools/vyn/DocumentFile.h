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

// A command-line path (UTF-8) as the engine's wide paths (UTF-16 code
// units); a malformed byte becomes U+FFFD, so such a path names no file.
std::wstring WidePath(const std::string& utf8);

// path is UTF-8, as the command line gives it.
LoadedDocument LoadDocumentFile(const std::string& path);

// The root's first graph, or null (after a warning) when it has none.
Graph* FirstGraphOf(Document* root);
