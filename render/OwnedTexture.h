#pragma once
// A texture that a generator node makes and frees itself: the record, its
// pixel bytes and its GPU texture go when the node makes another or dies
// (a loaded texture is kept by its document instead).
//
// What this does NOT do: make textures without a started engine (Make then
// holds nothing), or copy.

#include <memory>

struct Texture;

class OwnedTexture {
public:
    OwnedTexture() = default;
    ~OwnedTexture() { Reset(); }
    OwnedTexture(const OwnedTexture&) = delete;
    OwnedTexture& operator=(const OwnedTexture&) = delete;

    // Makes an RGBA8 texture of width x height from the pixels (4 bytes
    // each, channels B, G, R, A, rows from the bottom up), which it takes
    // over, after freeing the one held.
    void Make(int width, int height, std::unique_ptr<unsigned char[]> pixels);
    void Reset();

    Texture* Get() const { return texture; }

private:
    Texture* texture = nullptr;
};
