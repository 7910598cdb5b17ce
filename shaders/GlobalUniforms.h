#pragma once
// The engine-wide uniforms a stub may read by name, with their types. A
// global's index into the table is what a stub's metadata and a pass's
// binding keep. The render nodes hand the values down one render in a
// GlobalUniformBlock (render/GlobalUniformBlock.h), whose fields lie in the
// table's order with no gaps, so a value is found from its index alone.

#include "base/ValueTypes.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace Shaders {

struct GlobalUniform {
    const char* name;
    TypeCode type;
};

inline constexpr GlobalUniform GlobalUniforms[] = {
    {"gTime", ValueTypes::Float},
    {"gView", ValueTypes::Mat4},
    {"gProjection", ValueTypes::Mat4},
    {"gTransformation", ValueTypes::Mat4},
    {"gNoiseMapSize", ValueTypes::Vec2},
    {"gNoiseMapSizeRecip", ValueTypes::Vec2},
    {"gRenderTargetSize", ValueTypes::Vec2},
    {"gRenderTargetSizeRecip", ValueTypes::Vec2},
    {"gViewportSize", ValueTypes::Vec2},
    {"gPixelSize", ValueTypes::Vec2},
    {"gDiffuseColor", ValueTypes::Vec4},
    {"gAmbientColor", ValueTypes::Vec4},
    {"gDepthBias", ValueTypes::Float},
};

inline constexpr std::int32_t GlobalUniformCount = static_cast<std::int32_t>(std::size(GlobalUniforms));
// Marks a uniform fed by a node rather than by the engine.
inline constexpr std::int32_t NodeUniformIndex = GlobalUniformCount;

// The index of the global of that name (exact, case-sensitive), or -1.
constexpr std::int32_t FindGlobalUniform(std::string_view name) {
    for (std::int32_t i = 0; i < GlobalUniformCount; ++i)
        if (name == GlobalUniforms[i].name)
            return i;
    return -1;
}

// Bytes before each global's value in a block of the values in index order;
// the entry after the last is the block's size.
inline constexpr std::array<std::int32_t, GlobalUniformCount + 1> GlobalUniformOffsets = [] {
    std::array<std::int32_t, GlobalUniformCount + 1> offsets{};
    for (std::int32_t i = 0; i < GlobalUniformCount; ++i)
        offsets[i + 1] = offsets[i] + ValueTypes::ByteSize(GlobalUniforms[i].type);
    return offsets;
}();

// The offset of the named global's value, or -1 for a name that is none.
constexpr std::int32_t GlobalUniformOffset(std::string_view name) {
    const std::int32_t index = FindGlobalUniform(name);
    return index >= 0 ? GlobalUniformOffsets[index] : -1;
}

}  // namespace Shaders
