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

}  // namespace author
