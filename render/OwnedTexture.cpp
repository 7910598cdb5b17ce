#include "render/OwnedTexture.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "drawing/Texture.h"

void OwnedTexture::Make(int width, int height, std::unique_ptr<unsigned char[]> pixels) {
    Reset();
    if (Resources == nullptr)
        return;
    texture = Resources->CreateTexture(width, height, TextureFormatRGBA8, pixels.get());
    pixels.release();  // the record holds them now
}

void OwnedTexture::Reset() {
    if (texture == nullptr)
        return;
    // After shutdown the device has already let go of its textures.
    if (Device != nullptr && texture->texture != 0)
        Device->DeleteTexture(texture->texture);
    delete[] static_cast<const unsigned char*>(texture->pixels);
    delete texture;
    texture = nullptr;
}
