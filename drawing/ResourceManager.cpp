/*
 * Keeps one shared vertex format per masked attribute set, together with every vertex buffer it
 * makes. It turns a texture request into a device texture plus a record the caller owns.
 */
#include "ResourceManager.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"

#include <cstdint>
#include <limits>

ResourceManager::ResourceManager() {
    for (int mask : {1, 5, 7, 3})
        GetVertexFormat(mask);
}

ResourceManager::~ResourceManager() {
    // Buffers go before formats because each buffer points at a format and releases its GPU buffer
    // through the device in its destructor.
    for (VertexBuffer* buffer : buffers)
        delete buffer;
    buffers.clear();
    formats.clear();
}

const VertexFormat* ResourceManager::GetVertexFormat(int mask) {
    mask &= KnownAttributeMask;
    auto it = formats.find(mask);
    if (it == formats.end())
        it = formats.emplace(mask, std::make_unique<VertexFormat>(mask)).first;
    return it->second.get();
}

VertexBuffer* ResourceManager::CreateVertexBuffer() {
    auto* buffer = new VertexBuffer();
    buffers.insert(buffer);
    return buffer;
}

void ResourceManager::DeleteVertexBuffer(VertexBuffer* buffer) {
    // Only a pointer still in the set is deleted, so deleting the same buffer twice, or a foreign
    // one, does nothing.
    if (buffers.erase(buffer) != 0)
        delete buffer;
}

Texture* ResourceManager::CreateTexture(int width, int height, TextureFormat format, const void* pixels) {
    unsigned int name = Device->CreateTexture(width, height, format);
    if (pixels != nullptr)
        Device->UploadTexture(name, width, height, format, pixels);
    std::int64_t byteSize = 0;
    if (pixels != nullptr && width > 0 && height > 0) {
        // This is computed in 64 bits. For example, 40000 x 40000 RGBA8 is 6.4e9 bytes, which is
        // above the int range, so 0 is recorded.
        byteSize = std::int64_t{width} * height * BytesPerPixel(format);
        if (byteSize > std::numeric_limits<int>::max())
            byteSize = 0;
    }
    auto* texture = new Texture();
    texture->format = format;
    texture->width = width;
    texture->height = height;
    texture->pixels = pixels;
    texture->byteSize = static_cast<int>(byteSize);
    texture->texture = name;
    return texture;
}
