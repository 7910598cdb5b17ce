/*
 * Builds the lookup tables for the engine-wide uniforms. One table maps each global's name to its
 * index and ends with an entry whose index is -1. The other gives each index's value type.
 */
#include "shaders/GlobalUniforms.h"

#include "shaders/StubMetadata.h"

namespace Shaders {

const NameTableEntry GlobalUniforms[] = {
    {"gTime", 0},
    {"gView", 1},
    {"gProjection", 2},
    {"gTransformation", 3},
    {"gNoiseMapSize", 4},
    {"gNoiseMapSizeRecip", 5},
    {"gRenderTargetSize", 6},
    {"gRenderTargetSizeRecip", 7},
    {"gViewportSize", 8},
    {"gPixelSize", 9},
    {"gDiffuseColor", 10},
    {"gAmbientColor", 11},
    {"gDepthBias", 12},
    {"", -1},
};

// The types are in the same order as the names, so entry i is the type of the global numbered i; a
// global added or moved must change both tables together.
const std::int32_t GlobalUniformTypes[GlobalUniformCount] = {
    ValueTypes::Float, ValueTypes::Mat4, ValueTypes::Mat4,  ValueTypes::Mat4, ValueTypes::Vec2,
    ValueTypes::Vec2,  ValueTypes::Vec2, ValueTypes::Vec2,  ValueTypes::Vec2, ValueTypes::Vec2,
    ValueTypes::Vec4,  ValueTypes::Vec4, ValueTypes::Float,
};

}  // namespace Shaders
