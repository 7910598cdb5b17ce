/*
 * Makes the pixels of a tiling fractal gradient noise texture and registers the node class that
 * reads its three document fields. MakeNoisePixels fills one channel at a time: one AddOctave per
 * octave adds into a shared buffer of doubles, each with a key hashed from seed, channel and
 * octave, and the sum is then scaled to a byte. CheckFields holds size and octaves to NoiseLimits
 * before ReadFields hands the numbers to SetNoise.
 */
#include "render/NoiseTextureNode.h"

#include "drawing/Engine.h"
#include "nodes/NodeClass.h"
#include "render/GeneratorFields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A 32-bit integer hash with good avalanche (Wellons' lowbias32): the
// lattice's gradients from the seed, channel, octave and cell alone.
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A cell's hash modulo this picks one of sixteen evenly spaced unit directions, so every gradient
// has length 1.
constexpr int Directions = 16;

struct Gradient {
    double x, y;
};

// Built once, on the first call, as a function-local static. Entry i lies at angle i x 2pi/16:
// entry 0 is (1, 0) and entry 4 is (0, 1).
const std::array<Gradient, Directions>& GradientTable() {
    static const std::array<Gradient, Directions> table = [] {
        std::array<Gradient, Directions> t{};
        for (int i = 0; i < Directions; ++i)
            t[static_cast<std::size_t>(i)] = {std::cos(2.0 * std::numbers::pi * i / Directions),
                                              std::sin(2.0 * std::numbers::pi * i / Directions)};
        return t;
    }();
    return table;
}

// The quintic 6t^5 - 15t^4 + 10t^3 is 0 at t = 0 and 1 at t = 1, with zero first and second
// derivatives at both ends, so blends between cells show no creases.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// One octave of one channel, added into sum with its weight: cells x cells
// gradients on a lattice that wraps at the texture's edges.
void AddOctave(std::vector<double>& sum, int size, int cells, double weight, std::uint32_t key) {
    const std::array<Gradient, Directions>& directions = GradientTable();
    // One byte per lattice point, holding a direction index 0..15. It depends only on key, x and
    // y, so the pattern does not depend on the texture's size.
    std::vector<unsigned char> lattice(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells));
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x)
            lattice[static_cast<std::size_t>(y) * static_cast<std::size_t>(cells) + static_cast<std::size_t>(x)] =
                static_cast<unsigned char>(
                    Mix(Mix(key ^ static_cast<std::uint32_t>(x)) ^ static_cast<std::uint32_t>(y)) % Directions);
    // Taking cx and cy modulo cells makes column `cells` the same as column 0, which is what lets
    // the texture tile. cx is at most cells - 1, because fx stays below cells.
    auto contribution = [&](int cx, int cy, double dx, double dy) {
        const Gradient& g = directions[lattice[static_cast<std::size_t>(cy % cells) * static_cast<std::size_t>(cells) +
                                               static_cast<std::size_t>(cx % cells)]];
        return g.x * dx + g.y * dy;
    };
    // Lattice cells per pixel. With size 256 and 4 cells it is 0.015625: pixel 63 has fx 0.992
    // (cell 0) and pixel 64 has fx 1.008 (cell 1).
    const double scale = static_cast<double>(cells) / size;
    for (int py = 0; py < size; ++py) {
        const double fy = (py + 0.5) * scale;
        const int cy = static_cast<int>(fy);
        const double ty = fy - cy;
        const double sy = Fade(ty);
        for (int px = 0; px < size; ++px) {
            const double fx = (px + 0.5) * scale;
            const int cx = static_cast<int>(fx);
            const double tx = fx - cx;
            const double sx = Fade(tx);
            // Each corner gives the dot of its gradient with the offset from that corner, so the
            // noise is 0 on lattice points. Faded offsets blend the corners, first along x and
            // then along y.
            const double bottom = contribution(cx, cy, tx, ty) +
                                  sx * (contribution(cx + 1, cy, tx - 1.0, ty) - contribution(cx, cy, tx, ty));
            const double top =
                contribution(cx, cy + 1, tx, ty - 1.0) +
                sx * (contribution(cx + 1, cy + 1, tx - 1.0, ty - 1.0) - contribution(cx, cy + 1, tx, ty - 1.0));
            sum[static_cast<std::size_t>(py) * static_cast<std::size_t>(size) + static_cast<std::size_t>(px)] +=
                weight * (bottom + sy * (top - bottom));
        }
    }
}

constexpr std::array<DocumentField, 3> NoiseFields{{
    {"size", FieldType::Integer, false, "1 to 1024 pixels", "the width and height of the texture", "256"},
    {"seed", FieldType::Integer, false, "any 32-bit integer", "picks the noise: another seed, another pattern", "0"},
    {"octaves", FieldType::Integer, false, "1 to 10",
     "layers of detail, each with twice the cells and half the weight of the one before", "4"},
}};
constexpr std::array<FieldLimit, 2> NoiseLimits{{
    {"size", 1, 1024},
    {"octaves", 1, 10},
}};

struct NodeClass_NoiseTextureNode : NodeClassOf<NoiseTextureNode> {
    NodeClass_NoiseTextureNode()
        : NodeClassOf("Noise Texture",
                      "tiling fractal gradient noise, four independent channels of mean about 128 (RGBA8)") {}

    std::span<const DocumentField> Fields() const override { return NoiseFields; }

    bool MissesResources() const override { return Resources == nullptr; }

    bool CheckFields(const FieldValues& values, std::unique_ptr<FieldData>& data) const override {
        // Size and octaves are held to NoiseLimits only when the base checks pass.
        return NodeClass::CheckFields(values, data) && CheckFieldLimits(values, NoiseFields, NoiseLimits, GetName());
    }

    bool ReadFields(Node& node, const FieldValues& values, std::unique_ptr<FieldData>&, KeptResources&) const override {
        static_cast<NoiseTextureNode&>(node).SetNoise({IntegerOr(values, NoiseFields, "size"),
                                                       IntegerOr(values, NoiseFields, "seed"),
                                                       IntegerOr(values, NoiseFields, "octaves")});
        return true;
    }
};
NodeClass_NoiseTextureNode nodeClassNoiseTextureNode;

}  // namespace

std::unique_ptr<unsigned char[]> MakeNoisePixels(const NoiseSpec& spec) {
    const std::size_t count = static_cast<std::size_t>(spec.size) * static_cast<std::size_t>(spec.size);
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[count * 4]);
    // Gradient noise stays within +-sqrt(1/2); the weights sum to total.
    double total = 0.0;
    // For 4 octaves, total = 1 + 1/2 + 1/4 + 1/8 = 1.875.
    for (int k = 0; k < spec.octaves; ++k)
        total += std::ldexp(1.0, -k);
    const double toUnit = std::numbers::sqrt2 / total;
    // Red, green, blue and alpha, stored as B, G, R, A.
    constexpr int ByteOf[4] = {2, 1, 0, 3};
    std::vector<double> sum(count);
    for (int channel = 0; channel < 4; ++channel) {
        std::fill(sum.begin(), sum.end(), 0.0);
        for (int k = 0; k < spec.octaves; ++k) {
            // The key chains seed, channel and octave through Mix, so that each channel and each
            // octave gets its own lattice from one seed. A negative seed is reinterpreted as
            // unsigned.
            const std::uint32_t key =
                Mix(Mix(Mix(static_cast<std::uint32_t>(spec.seed)) ^ static_cast<std::uint32_t>(channel)) ^
                    static_cast<std::uint32_t>(k));
            // Octave k has 4 << k cells (4, 8, 16, ...) and weight 2^-k; octave 2, for example,
            // has 16 cells and weight 0.25.
            AddOctave(sum, spec.size, 4 << k, std::ldexp(1.0, -k), key);
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Clamping catches rounding at the bound. An input of -1 maps to 0, 0 maps to 128
            // (127.5 rounded away from zero), and 1 maps to 255.
            const double unit = std::clamp(sum[i] * toUnit, -1.0, 1.0);
            pixels[i * 4 + static_cast<std::size_t>(ByteOf[channel])] =
                static_cast<unsigned char>(std::lround((unit * 0.5 + 0.5) * 255.0));
        }
    }
    return pixels;
}

// value is read again after Make, because Make frees the record that value pointed to. Without a
// resource manager, value becomes null.
void NoiseTextureNode::SetNoise(const NoiseSpec& spec) {
    noise = spec;
    texture.Make(spec.size, spec.size, MakeNoisePixels(spec));
    value = texture.Get();
    NotifyValueChanged();
}
