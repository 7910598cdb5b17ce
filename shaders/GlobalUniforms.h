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
    const char* source;  // who fills it and with what, for the reference (vyn classes)
};

inline constexpr GlobalUniform GlobalUniforms[] = {
    {"gTime", ValueTypes::Float,
     "the scene: the time it is rendered at, in seconds (a part's local time: show time minus the part's start)"},
    {"gView", ValueTypes::Mat4,
     "the camera: world to view; each drawable folds in its Move and Rotate for itself and its children"},
    {"gProjection", ValueTypes::Mat4,
     "the camera: view to clip, the perspective of its field of view and the target's shape"},
    {"gTransformation", ValueTypes::Mat4,
     "the camera: gProjection * gView, recomputed by each drawable that moves or turns"},
    {"gNoiseMapSize", ValueTypes::Vec2,
     "nobody: (0, 0)"},
    {"gNoiseMapSizeRecip", ValueTypes::Vec2,
     "nobody: (0, 0)"},
    {"gRenderTargetSize", ValueTypes::Vec2,
     "the camera: the target's width and height in pixels"},
    {"gRenderTargetSizeRecip", ValueTypes::Vec2,
     "the camera: 1 / the target's width and height"},
    {"gViewportSize", ValueTypes::Vec2,
     "the scene: the target's width and height in pixels"},
    {"gPixelSize", ValueTypes::Vec2,
     "the scene: the size of one pixel of the target, 1 / its width and height"},
    {"gDiffuseColor", ValueTypes::Vec4,
     "nobody: (0, 0, 0, 0)"},
    {"gAmbientColor", ValueTypes::Vec4,
     "nobody: (0, 0, 0, 0)"},
    {"gDepthBias", ValueTypes::Float,
     "nobody: 0"},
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
