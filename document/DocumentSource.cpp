#include "document/DocumentSource.h"

#include <algorithm>
#include <cstring>
#include <utility>

DocumentSource::DocumentSource(const char* text_, const char* parsed_, std::string path)
    : text(text_), parsed(parsed_), length(std::strlen(text_)), references(std::move(path)) {}

std::string DocumentSource::Name() const { return Path().empty() ? std::string("the document text") : Path(); }

TextPlace DocumentSource::PlaceOf(std::size_t offset) const {
    // Lines are counted only as far as asked, and places are asked in file
    // order: a load scans the text once at most, up to its last inline stub,
    // and not through the texture data that usually follows.
    if (lineStarts.empty())
        lineStarts.push_back(0);
    if (offset > scanned) {
        const std::size_t end = std::min(offset, length);
        const char* from = text + scanned;
        const char* to = text + end;
        if (std::memchr(from, '\r', static_cast<std::size_t>(to - from)) == nullptr) {
            for (const char* p = from;
                 (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(to - p)))) != nullptr;)
                lineStarts.push_back(static_cast<std::size_t>(++p - text));
        } else {
            for (const char* p = from; p < to; ++p)
                if (*p == '\n' || (*p == '\r' && p[1] != '\n'))
                    lineStarts.push_back(static_cast<std::size_t>(p + 1 - text));
        }
        scanned = end;
    }
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    const std::size_t line = static_cast<std::size_t>(after - lineStarts.begin());  // at least 1
    return {static_cast<std::int32_t>(line), static_cast<std::int32_t>(offset - lineStarts[line - 1] + 1)};
}

std::optional<TextPlace> DocumentSource::PlaceOfValue(const char* value) const {
    if (Path().empty())
        return std::nullopt;
    return PlaceOf(static_cast<std::size_t>(value - parsed));
}

std::optional<TextOrigin> DocumentSource::OriginOf(const char* value) const {
    if (Path().empty())
        return std::nullopt;
    const std::size_t start = static_cast<std::size_t>(value - parsed);
    // The string's text as written runs to its closing quote, the first one
    // no backslash escapes.
    std::size_t end = start;
    while (text[end] != 0 && text[end] != '"')
        end += text[end] == '\\' && text[end + 1] != 0 ? 2 : 1;
    return TextOrigin::JsonString(Path(), std::string(text + start, end - start), PlaceOf(start));
}
