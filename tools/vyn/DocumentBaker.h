#pragma once
// The self-contained form of a document: every file it references written
// into it, as the inline form the loader reads the same way. A stub's
// "file" becomes its "source" text, a texture's "image" its "width",
// "height", "type" ("RGBA8") and "base64" pixels, a mesh's "file" its
// "format", "vertexcount" and "vertices"; each takes the place of the key it
// replaces. Everything else is kept as it was parsed.
//
// The text is written one node a line, numbers in the shortest form that
// reads back as the same value (vertices as the same 32-bit float), so the
// same sources always give the same bytes.
//
// A reference that cannot be used (refused, missing, broken) is an error
// line naming the document, the node and the file, and no result: a baked
// show must not lose what its sources have.
//
// What this does NOT do: check the document beyond what inlining needs (the
// loader does), or touch nodes that generate their data themselves.

#include <optional>
#include <string>

// path: the document as the user opens it (its folder is where the files
// it references are found).
std::optional<std::string> BakeDocument(const std::string& path);
