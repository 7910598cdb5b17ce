#include "base/TextPlace.h"

#include "base/BaseMessages.h"

#include <utility>

TextPlace PlaceInText(std::string_view text, std::size_t offset) {
    TextPlace place;
    std::size_t lineStart = 0;
    const std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++place.line;
            lineStart = i + 1;
        }
    }
    place.column = static_cast<std::int32_t>(end - lineStart + 1);
    return place;
}

TextOrigin TextOrigin::WholeFile(std::string path) {
    TextOrigin origin;
    origin.path = std::move(path);
    return origin;
}

TextOrigin TextOrigin::JsonString(std::string path, std::string escaped, TextPlace start) {
    TextOrigin origin;
    origin.path = std::move(path);
    origin.whole = false;
    origin.escaped = std::move(escaped);
    origin.start = start;
    return origin;
}

namespace {

// How many bytes of the value the escape at s[at] ('\\') stands for, and
// (in length) how many bytes of the file it takes: "\\uXXXX" is one to three
// UTF-8 bytes, a surrogate pair four (counted at its first half).
std::int32_t EscapeValueBytes(std::string_view s, std::size_t at, std::size_t& length) {
    if (at + 1 >= s.size() || s[at + 1] != 'u') {
        length = at + 1 < s.size() ? 2 : 1;
        return 1;
    }
    length = 6;
    unsigned v = 0;
    for (std::size_t i = at + 2; i < at + 6 && i < s.size(); ++i) {
        const char c = s[i];
        v = v * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    if (v < 0x80)
        return 1;
    if (v < 0x800)
        return 2;
    if (v >= 0xD800 && v < 0xDC00)
        return 4;
    return v >= 0xDC00 && v < 0xE000 ? 0 : 3;
}

}  // namespace

TextPlace TextOrigin::PlaceOf(std::int32_t line, std::int32_t column) const {
    if (whole)
        return {line, column};
    // JSON strings hold no raw line breaks: every line of the value stands on
    // the string's own line of the file. Walk the escaped text, counting the
    // value's lines (a "\n", a "\r" or the pair ends one) and its bytes.
    std::int32_t valueLine = 1;
    std::int32_t valueColumn = 1;
    std::size_t at = 0;
    while (at < escaped.size() && (valueLine < line || (valueLine == line && valueColumn < column))) {
        if (escaped[at] != '\\') {
            ++at;
            ++valueColumn;
            continue;
        }
        const char kind = at + 1 < escaped.size() ? escaped[at + 1] : 0;
        const bool pairedReturn =
            kind == 'r' && at + 3 < escaped.size() && escaped[at + 2] == '\\' && escaped[at + 3] == 'n';
        if (kind == 'n' || (kind == 'r' && !pairedReturn)) {
            ++valueLine;
            valueColumn = 1;
            at += 2;
            continue;
        }
        std::size_t length = 0;
        const std::int32_t bytes = EscapeValueBytes(escaped, at, length);
        if (kind != 'r')
            valueColumn += bytes;
        at += length;
    }
    return {start.line, start.column + static_cast<std::int32_t>(at)};
}

void LogAtPlace(LogLevel level, const std::string& path, TextPlace place, const std::string& message) {
    if (level >= LogError)
        Log(BaseMessages::ErrorAtPlace, path.c_str(), place.line, place.column, message.c_str());
    else
        Log(BaseMessages::WarningAtPlace, path.c_str(), place.line, place.column, message.c_str());
}
