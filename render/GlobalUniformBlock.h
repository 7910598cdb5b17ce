#pragma once
// The engine-wide uniform values handed down one render: the camera fills the
// view, projection and render-target entries, each drawable folds its own
// placement into gView and gTransformation for its subtree, and a pass reads
// the fields its program uses by global index.
//
// The fields are the globals of shaders/GlobalUniforms.h, in the table's
// order with no gaps (checked below), so a pass finds a value from its
// global index alone.

#include "base/Math.h"
#include "shaders/GlobalUniforms.h"

#include <cstddef>
#include <cstdint>

struct GlobalUniformBlock {
    float gTime;                  // seconds
    mat4 gView;                   // world to view, row by row
    mat4 gProjection;             // view to clip
    mat4 gTransformation;         // gProjection * gView
    vec2 gNoiseMapSize;           // pixels
    vec2 gNoiseMapSizeRecip;      // 1 / pixels
    vec2 gRenderTargetSize;       // pixels
    vec2 gRenderTargetSizeRecip;  // 1 / pixels
    vec2 gViewportSize;           // pixels
    vec2 gPixelSize;
    vec4 gDiffuseColor;  // RGBA, 0..1
    vec4 gAmbientColor;  // RGBA, 0..1
    float gDepthBias;
};

#define VYN_GLOBAL_UNIFORM_FIELD(field)                                                                                \
    static_assert(offsetof(GlobalUniformBlock, field) == Shaders::GlobalUniformOffset(#field),                         \
                  #field " is not where the table of globals puts it")
VYN_GLOBAL_UNIFORM_FIELD(gTime);
VYN_GLOBAL_UNIFORM_FIELD(gView);
VYN_GLOBAL_UNIFORM_FIELD(gProjection);
VYN_GLOBAL_UNIFORM_FIELD(gTransformation);
VYN_GLOBAL_UNIFORM_FIELD(gNoiseMapSize);
VYN_GLOBAL_UNIFORM_FIELD(gNoiseMapSizeRecip);
VYN_GLOBAL_UNIFORM_FIELD(gRenderTargetSize);
VYN_GLOBAL_UNIFORM_FIELD(gRenderTargetSizeRecip);
VYN_GLOBAL_UNIFORM_FIELD(gViewportSize);
VYN_GLOBAL_UNIFORM_FIELD(gPixelSize);
VYN_GLOBAL_UNIFORM_FIELD(gDiffuseColor);
VYN_GLOBAL_UNIFORM_FIELD(gAmbientColor);
VYN_GLOBAL_UNIFORM_FIELD(gDepthBias);
#undef VYN_GLOBAL_UNIFORM_FIELD
static_assert(sizeof(GlobalUniformBlock) == Shaders::GlobalUniformOffsets[Shaders::GlobalUniformCount],
              "a global of the table has no field");

// The floats of the field of a global index; null for any other index.
inline const float* GlobalUniformField(const GlobalUniformBlock& block, std::int32_t index) {
    if (index < 0 || index >= Shaders::GlobalUniformCount)
        return nullptr;
    return reinterpret_cast<const float*>(reinterpret_cast<const unsigned char*>(&block) +
                                          Shaders::GlobalUniformOffsets[index]);
}
