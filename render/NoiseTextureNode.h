#pragma once
// NoiseTextureNode ("Noise Texture", NodeType 7): a texture of fractal
// gradient noise made from three numbers, for stubs that want grain, clouds
// or turbulence without an image.
//
// Each of the four channels is a noise of its own: octave k has 4 x 2^k
// cells across the texture and half the weight of octave k - 1, and the
// lattice wraps, so the texture tiles seamlessly. A channel's mean is about
// 128 of 255. The same numbers give the same bytes on every run.
//
// The texture is made when the document loads and made again whenever the
// noise is set, which tells the node's consumers (a pass's sampler).
//
// What this does NOT do: filter differently from other textures, or compute
// anything while evaluated.

#include "nodes/ValueNode.h"
#include "render/OwnedTexture.h"

#include <cstdint>
#include <memory>

struct NoiseSpec {
    int size = 256;  // pixels along each side, 1 to 1024
    std::int32_t seed = 0;
    int octaves = 4;  // 1 to 10
};

// The pixels of a noise texture: size x size x 4 bytes, channels B, G, R, A.
std::unique_ptr<unsigned char[]> MakeNoisePixels(const NoiseSpec& spec);

class NoiseTextureNode : public ValueNode<NodeTypes::Texture> {
public:
    const Value& GetValue() override { return value; }

    const NoiseSpec& GetNoise() const { return noise; }
    // Makes the texture again from these numbers, then tells the consumers.
    void SetNoise(const NoiseSpec& spec);

private:
    NoiseSpec noise;
    OwnedTexture texture;
    Texture* value = nullptr;  // texture's record, for GetValue
};
