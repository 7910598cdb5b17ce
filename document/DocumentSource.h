#pragma once
// DocumentSource: what one load knows of where its document came from: the
// text as given, the copy RapidJSON parsed in place (so a string value's
// bytes stand where its text stood, and its place in the file is known), the
// document's path as the user opens it, and the files it references.
//
// What this does NOT do: own the text, or parse anything.

#include "base/FileReferences.h"
#include "base/TextPlace.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DocumentSource {
public:
    // text: the whole document as given; parsed: the start of its copy
    // parsed in place; path: "" for a text without a file.
    DocumentSource(const char* text, const char* parsed, std::string path);

    const std::string& Path() const { return references.DocumentPath(); }
    // The document's name in messages: its path, or "the document text".
    std::string Name() const;
    FileReferences& References() { return references; }

    // The place of byte offset of the text.
    TextPlace PlaceOf(std::size_t offset) const;
    // Where a string value of the parsed copy (its first byte, of length
    // bytes) stands in the file, with its text as written; nullopt without a
    // file.
    std::optional<TextOrigin> OriginOf(const char* value) const;
    std::optional<TextPlace> PlaceOfValue(const char* value) const;

private:
    const char* text;
    const char* parsed;
    std::size_t length;  // of text
    FileReferences references;
    mutable std::vector<std::size_t> lineStarts;  // offsets of the lines scanned so far
    mutable std::size_t scanned = 0;              // bytes of text whose line breaks are in lineStarts
};
