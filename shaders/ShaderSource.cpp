#include "shaders/ShaderSource.h"

ShaderLineOrigin ShaderSource::OriginOf(std::int32_t line) const {
    for (const ShaderStubLines& run : stubLines) {
        const std::int32_t offset = line - run.firstLine;
        if (offset >= 0 && offset < static_cast<std::int32_t>(run.sourceLines.size()))
            return {&run.stub, run.sourceLines[static_cast<std::size_t>(offset)], run.origin.get()};
    }
    return {nullptr, line};
}
