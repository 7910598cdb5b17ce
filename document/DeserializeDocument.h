#pragma once
// The one entry point for turning a document text into live nodes.

class Document;

// text: the zero-terminated UTF-8 JSON of one document. Returns the root
// "Document" node, or null (after one error line saying why) when the text
// is not a well-formed document; nothing of a rejected document stays alive.
// The caller never owns the nodes: they live until the program ends.
Document* DeserializeDocument(const char* text);
