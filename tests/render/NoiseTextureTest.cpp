// The noise texture's pixels against what noise should be: the same numbers
// the same bytes, another seed another pattern, four channels that do not
// follow each other, edges that meet when tiled, and more octaves more detail.

#include "render/NoiseTextureNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int Red = 2, Green = 1;  // byte offsets of the channels (B, G, R, A)

struct Channel {
    const unsigned char* pixels;
    int size;
    int offset;
    int At(int x, int y) const {
        const int wx = (x % size + size) % size, wy = (y % size + size) % size;
        return pixels[(static_cast<std::size_t>(wy) * static_cast<std::size_t>(size) + static_cast<std::size_t>(wx)) *
                          4 +
                      static_cast<std::size_t>(offset)];
    }
};

// Mean difference between pixels at x and x + 1, over every row, for x in
// [from, to): with x = size - 1 the step wraps to column 0.
double MeanStep(const Channel& c, int from, int to) {
    double total = 0;
    for (int y = 0; y < c.size; ++y)
        for (int x = from; x < to; ++x)
            total += std::abs(c.At(x + 1, y) - c.At(x, y));
    return total / (c.size * (to - from));
}

TEST(NoiseTexture, IsRepeatableSeededIndependentPerChannelAndTiles) {
    const NoiseSpec spec{64, 7, 4};
    const std::size_t bytes = 64 * 64 * 4;
    const auto a = MakeNoisePixels(spec);
    const auto again = MakeNoisePixels(spec);
    const auto other = MakeNoisePixels({64, 8, 4});
    EXPECT_EQ(std::memcmp(a.get(), again.get(), bytes), 0);
    EXPECT_NE(std::memcmp(a.get(), other.get(), bytes), 0);

    const Channel red{a.get(), 64, Red};
    const Channel green{a.get(), 64, Green};
    double mean = 0, meanGreen = 0;
    for (int i = 0; i < 64 * 64; ++i) {
        mean += red.At(i % 64, i / 64);
        meanGreen += green.At(i % 64, i / 64);
    }
    mean /= 64 * 64;
    meanGreen /= 64 * 64;
    double covariance = 0, varRed = 0, varGreen = 0;
    for (int i = 0; i < 64 * 64; ++i) {
        const double r = red.At(i % 64, i / 64) - mean, g = green.At(i % 64, i / 64) - meanGreen;
        covariance += r * g;
        varRed += r * r;
        varGreen += g * g;
    }
    EXPECT_NEAR(mean, 128, 24);
    EXPECT_GT(std::sqrt(varRed / (64 * 64)), 12);  // not flat
    EXPECT_LT(std::abs(covariance / std::sqrt(varRed * varGreen)), 0.3);

    // The step across the wrap is like any step inside.
    const double inside = MeanStep(red, 0, 63);
    const double across = MeanStep(red, 63, 64);
    EXPECT_LT(across, inside * 2.5);
}

// How far a pixel is from its neighbour, for the noise's own spread.
double Roughness(const NoiseSpec& spec) {
    const auto pixels = MakeNoisePixels(spec);
    const Channel c{pixels.get(), spec.size, Red};
    double mean = 0, variance = 0;
    for (int i = 0; i < spec.size * spec.size; ++i)
        mean += c.At(i % spec.size, i / spec.size);
    mean /= spec.size * spec.size;
    for (int i = 0; i < spec.size * spec.size; ++i)
        variance += std::pow(c.At(i % spec.size, i / spec.size) - mean, 2);
    return MeanStep(c, 0, spec.size - 1) / std::sqrt(variance / (spec.size * spec.size));
}

TEST(NoiseTexture, MoreOctavesAddFinerDetail) { EXPECT_GT(Roughness({128, 3, 6}), Roughness({128, 3, 1}) * 1.4); }

}  // namespace
