#pragma once
// RGBA8 images made in code, handed to "Texture" nodes as B, G, R, A bytes
// with the bottom row (texture v = 0) first.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace author {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> bgra;  // bottom row first

    Image(int w, int h) : width(w), height(h), bgra(size_t(w) * size_t(h) * 4, 0) {}
    void Set(int x, int y, float r, float g, float b, float a);
};

// Four independent octave stacks of tileable value noise, one per channel
// (R finest ... A coarsest), each 0..1.
Image MakeNoiseImage(int size, uint32_t seed);

// One channel of a square, power-of-two `source` (0 R, 1 G, 2 B, 3 A), laid
// out for bilinear filtering in the shader from a single texelFetch
// (stGathered, stubs/style/gathered.glsl): texel (x, y) holds the channel at
// (x, y), (x + 1, y), (x, y + 1) and (x + 1, y + 1) in R, G, B and A,
// wrapping at the edges. The source is first halved `level` times by 2x2
// averages, as OpenGL's mipmap generation does, so the result matches a
// filtered lookup of that mipmap level.
//
// Why: llvmpipe filters a mipmapped texture about three times slower than it
// fetches one texel, and a full-screen pass with two filtered lookups spent
// most of its time in them.
Image MakeGatheredImage(const Image& source, int channel, int level);

}  // namespace author
