#pragma once
// Places in files, for the lines an editor jumps to: "PATH:LINE:COL: error:
// MESSAGE" (or "warning:"), given beside a message that is about a place in
// a file. Lines and columns count from 1; a column counts bytes, as GCC and
// Vim's quickfix do. A line ends at a line feed, a carriage return, or the
// pair.
//
// TextOrigin says where a text stands in the file the user edits: a whole
// file (a stub kept in a ".glsl" file), or the value of a JSON string (an
// inline stub), whose line breaks are "\n" escapes on one line of the file.
//
// What this does NOT do: count tabs as more than one column, or read files.

#include "base/Logger.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct TextPlace {
    std::int32_t line = 1;
    std::int32_t column = 1;
};

// The place of byte `offset` of text (an offset past the end counts as the
// end).
TextPlace PlaceInText(std::string_view text, std::size_t offset);

class TextOrigin {
public:
    // The text is the whole file at path.
    static TextOrigin WholeFile(std::string path);
    // The text is the value of a JSON string of the file at path: escaped is
    // the string's text between its quotes as the file holds it, start the
    // place of its first byte.
    static TextOrigin JsonString(std::string path, std::string escaped, TextPlace start);

    const std::string& Path() const { return path; }
    // The place in the file of (line, column) of the text.
    TextPlace PlaceOf(std::int32_t line, std::int32_t column) const;

private:
    std::string path;
    bool whole = true;
    std::string escaped;
    TextPlace start;
};

// Logs "PATH:LINE:COL: error: MESSAGE" (level error) or "...: warning:
// MESSAGE" (level warning) with no prefix, so the line starts with the path.
void LogAtPlace(LogLevel level, const std::string& path, TextPlace place, const std::string& message);
