#pragma once
// The engine-wide uniform values handed down one render: the camera fills the
// view, projection and render-target entries, each drawable folds its own
// placement into gView and gTransformation for its subtree, and a pass reads
// the fields its program uses by global index.
//
// The layout is part of the contract with the passes: 280 bytes of 32-bit
// floats in global-index order with no gaps, so a field is found from its
// index through GlobalUniformOffsets alone.

#include "base/Math.h"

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

// Byte offset of each field, indexed by global uniform index 0..12.
inline constexpr std::int32_t GlobalUniformOffsets[13] = {0, 4, 68, 132, 196, 204, 212, 220, 228, 236, 244, 260, 276};

static_assert(sizeof(GlobalUniformBlock) == 280);
static_assert(offsetof(GlobalUniformBlock, gTime) == GlobalUniformOffsets[0]);
static_assert(offsetof(GlobalUniformBlock, gView) == GlobalUniformOffsets[1]);
static_assert(offsetof(GlobalUniformBlock, gProjection) == GlobalUniformOffsets[2]);
static_assert(offsetof(GlobalUniformBlock, gTransformation) == GlobalUniformOffsets[3]);
static_assert(offsetof(GlobalUniformBlock, gNoiseMapSize) == GlobalUniformOffsets[4]);
static_assert(offsetof(GlobalUniformBlock, gNoiseMapSizeRecip) == GlobalUniformOffsets[5]);
static_assert(offsetof(GlobalUniformBlock, gRenderTargetSize) == GlobalUniformOffsets[6]);
static_assert(offsetof(GlobalUniformBlock, gRenderTargetSizeRecip) == GlobalUniformOffsets[7]);
static_assert(offsetof(GlobalUniformBlock, gViewportSize) == GlobalUniformOffsets[8]);
static_assert(offsetof(GlobalUniformBlock, gPixelSize) == GlobalUniformOffsets[9]);
static_assert(offsetof(GlobalUniformBlock, gDiffuseColor) == GlobalUniformOffsets[10]);
static_assert(offsetof(GlobalUniformBlock, gAmbientColor) == GlobalUniformOffsets[11]);
static_assert(offsetof(GlobalUniformBlock, gDepthBias) == GlobalUniformOffsets[12]);

// The floats of the field of a global index (0..12); null for any other index.
inline const float* GlobalUniformField(const GlobalUniformBlock& block, std::int32_t index) {
    if (index < 0 || index >= 13)
        return nullptr;
    return reinterpret_cast<const float*>(reinterpret_cast<const unsigned char*>(&block) + GlobalUniformOffsets[index]);
}
