#include "document/DocumentSource.h"

#include <algorithm>
#include <cstring>
#include <utility>

DocumentSource::DocumentSource(const char* text_, const char* parsed_, std::string path)
    : text(text_), parsed(parsed_), references(std::move(path)) {}

std::string DocumentSource::Name() const { return Path().empty() ? std::string("the document text") : Path(); }

TextPlace DocumentSource::PlaceOf(std::size_t offset) const {
    if (lineStarts.empty()) {
        lineStarts.push_back(0);
        for (std::size_t i = 0; text[i] != 0; ++i) {
            if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n'))
                lineStarts.push_back(i + 1);
        }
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
