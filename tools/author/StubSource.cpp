#include "tools/author/StubSource.h"

#include <cstdio>

namespace author {

std::string StubSource(const char* text, const StubValues& values) {
    std::string out;
    const std::string source = text;
    std::size_t at = 0;
    for (std::size_t open; (open = source.find("${", at)) != std::string::npos;) {
        const std::size_t close = source.find('}', open);
        if (close == std::string::npos)
            break;
        const std::string name = source.substr(open + 2, close - open - 2);
        out.append(source, at, open - at);
        const auto value = values.find(name);
        if (value != values.end()) {
            out += value->second;
        } else {
            std::fprintf(stderr, "vyn-author: no value for ${%s} in a stub\n", name.c_str());
            out.append(source, open, close + 1 - open);
        }
        at = close + 1;
    }
    out.append(source, at);
    return out;
}

}  // namespace author
