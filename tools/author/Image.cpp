/*
 * Fills byte images from float colours, builds tileable noise, and repacks one channel so each
 * texel carries its 2x2 neighbourhood. Set clamps and rounds each float to a byte and stores it in
 * B, G, R, A order. MakeNoiseImage sums four octaves of wrapping value noise per channel.
 * MakeGatheredImage reads raw bytes back out of a source's bgra buffer and writes the packed
 * result.
 */
#include "tools/author/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace author {

namespace {

// Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128 and 1.0 becomes 255.
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Value noise on a lattice of `cells` cells that wraps around the image.
float LatticeNoise(float x, float y, int cells, uint32_t seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto corner = [&](int cx, int cy) {
        // Double modulo keeps negative lattice coordinates in range, so -1 with 8 cells becomes 7.
        // That wrap is what makes the noise tile.
        cx = ((cx % cells) + cells) % cells;
        cy = ((cy % cells) + cells) % cells;
        return float(Hash(uint32_t(cx) * 73856093U ^ uint32_t(cy) * 19349663U ^ seed) & 0xffff) / 65535.0f;
    };
    // Smoothstep weights give the interpolation zero slope at lattice points.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = corner(x0, y0), b = corner(x0 + 1, y0), c = corner(x0, y0 + 1), d = corner(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

}  // namespace

void Image::Set(int x, int y, float r, float g, float b, float a) {
    uint8_t* p = &bgra[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = ToByte(b);
    p[1] = ToByte(g);
    p[2] = ToByte(r);
    p[3] = ToByte(a);
}

Image MakeNoiseImage(int size, uint32_t seed) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float ch[4];
            for (int c = 0; c < 4; ++c) {
                // Channel c starts at a coarser base frequency than c - 1.
                int cells = 32 >> c;
                float sum = 0, amp = 0.5f, norm = 0;
                for (int o = 0; o < 4; ++o, cells *= 2, amp *= 0.5f) {
                    // The image spans exactly `cells` lattice cells, so every octave wraps at the
                    // image edge.
                    const float scale = float(cells) / float(size);
                    sum +=
                        amp * LatticeNoise(float(x) * scale, float(y) * scale, cells, seed + uint32_t(c * 101 + o * 7));
                    norm += amp;
                }
                // The amplitudes sum to 0.9375, so dividing by norm keeps the result in 0..1.
                ch[c] = sum / norm;
            }
            img.Set(x, y, ch[0], ch[1], ch[2], ch[3]);
        }
    return img;
}

Image MakeGatheredImage(const Image& source, int channel, int level) {
    static constexpr int kByteOfChannel[4] = {2, 1, 0, 3};  // R, G, B, A in B, G, R, A bytes
    // One channel, square, read wrapping at the edges.
    struct Plane {
        int size;
        std::vector<int> values;
        int At(int x, int y) const { return values[size_t(y % size) * size_t(size) + size_t(x % size)]; }
    };
    Plane plane{source.width, {}};
    for (size_t i = 0; i < size_t(plane.size) * size_t(plane.size); ++i)
        plane.values.push_back(source.bgra[i * 4 + size_t(kByteOfChannel[channel])]);
    for (int l = 0; l < level; ++l) {
        // Each level averages 2x2 blocks with rounding, so (1 + 2 + 2 + 2 + 2) / 4 = 1 in
        // integers.
        Plane half{plane.size / 2, {}};
        for (int y = 0; y < half.size; ++y)
            for (int x = 0; x < half.size; ++x)
                half.values.push_back((plane.At(2 * x, 2 * y) + plane.At(2 * x + 1, 2 * y) +
                                       plane.At(2 * x, 2 * y + 1) + plane.At(2 * x + 1, 2 * y + 1) + 2) /
                                      4);
        plane = std::move(half);
    }
    Image gathered(plane.size, plane.size);
    for (int y = 0; y < plane.size; ++y)
        for (int x = 0; x < plane.size; ++x) {
            uint8_t* p = &gathered.bgra[(size_t(y) * size_t(plane.size) + size_t(x)) * 4];
            // The neighbour lookups wrap through At, so the last column reads column 0.
            p[2] = uint8_t(plane.At(x, y));
            p[1] = uint8_t(plane.At(x + 1, y));
            p[0] = uint8_t(plane.At(x, y + 1));
            p[3] = uint8_t(plane.At(x + 1, y + 1));
        }
    return gathered;
}

}  // namespace author
