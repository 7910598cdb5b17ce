#pragma once
// The one entry point for turning a document text into live nodes.

#include <cstddef>

class Document;

#include <string>

struct DocumentLoadOptions {
    // The document's file as the user opens it ("data/julia.vyn"): files it
    // references are found in its folder, and messages about places in it
    // name it. Empty for a text of its own, which may reference no file.
    std::string path;
    // Warn, once per node class and key, about a key of a node object that
    // no field of its class has (the loader ignores such keys).
    bool warnUnknownKeys = false;
};

// text: the zero-terminated UTF-8 JSON of one document. Returns the root
// "Document" node, or null (after one error line saying why) when the text
// is not a well-formed document; nothing of a rejected document stays alive.
// The caller owns the root, and with it every node of the document.
Document* DeserializeDocument(const char* text, const DocumentLoadOptions& options = {});

// The same for a file's whole contents (size bytes, then a terminating 0, as
// System::ReadFile gives them): text after a NUL byte is not part of the
// document, and a warning says so.
Document* DeserializeDocument(const char* text, std::size_t size, const DocumentLoadOptions& options = {});
