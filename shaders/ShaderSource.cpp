#include "shaders/ShaderSource.h"

#include <algorithm>

ShaderLineOrigin ShaderSource::OriginOf(std::int32_t line) const {
    // The runs are in text order and do not overlap: the one that may hold
    // the line is the last that starts at or before it.
    auto after = std::upper_bound(stubLines.begin(), stubLines.end(), line,
                                  [](std::int32_t l, const ShaderStubLines& run) { return l < run.firstLine; });
    if (after == stubLines.begin())
        return {nullptr, line};
    const ShaderStubLines& run = *(after - 1);
    const std::int32_t offset = line - run.firstLine;
    if (offset < static_cast<std::int32_t>(run.sourceLines.size()))
        return {&run.stub, run.sourceLines[static_cast<std::size_t>(offset)], run.origin.get()};
    return {nullptr, line};
}
