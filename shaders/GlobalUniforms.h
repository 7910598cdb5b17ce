#pragma once
// The engine-wide uniforms a stub may read by name, with their type ids.
// The render nodes supply their values each frame.

#include "shaders/Tokenizer.h"

#include <cstdint>

namespace Shaders {

inline constexpr std::int32_t GlobalUniformCount = 13;
// Marks a uniform fed by a node rather than by the engine.
inline constexpr std::int32_t NodeUniformIndex = GlobalUniformCount;

// Names indexed 0..12 ("gTime" ... "gDepthBias"), ended by a -1 entry.
extern const NameTableEntry GlobalUniforms[];
// Type id of each global, indexed like GlobalUniforms.
extern const std::int32_t GlobalUniformTypes[GlobalUniformCount];
// Who fills each global and with what, indexed like GlobalUniforms.
extern const char* const GlobalUniformSources[GlobalUniformCount];

}  // namespace Shaders
