#pragma once
// The process-wide maker of vertex formats, vertex buffers and textures.
// Formats are made once per mask and shared; the manager owns them and the
// vertex buffers it made, and destroys the buffers before the formats they
// name. Texture records are handed to the caller and never tracked.

#include "drawing/Texture.h"
#include "drawing/VertexBuffer.h"
#include "drawing/VertexFormat.h"

#include <map>
#include <memory>
#include <set>

class ResourceManager {
public:
    // Warms the format map with the masks 1, 5, 7 and 3.
    ResourceManager();
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Never null. Bits above bit 3 are ignored, so such a mask shares the
    // format of the mask without them.
    const VertexFormat* GetVertexFormat(int mask);

    VertexBuffer* CreateVertexBuffer();
    // Destroys a buffer this manager made; any other pointer is left alone.
    void DeleteVertexBuffer(VertexBuffer* buffer);

    // Creates the GPU texture and, when pixels are given, uploads them (the
    // pointer is kept in the record, not copied). The caller keeps the record.
    Texture* CreateTexture(int width, int height, TextureFormat format, const void* pixels);

private:
    std::map<int, std::unique_ptr<VertexFormat>> formats;
    std::set<VertexBuffer*> buffers;
};
