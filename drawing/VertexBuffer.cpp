/*
 * Sizes a GPU vertex buffer as count times the format's stride and fills it by mapping it through
 * the global device. Upload does nothing until SetFormat has created a buffer.
 */
#include "VertexBuffer.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"

#include <cstdint>
#include <cstring>
#include <limits>

VertexBuffer::~VertexBuffer() {
    if (Device != nullptr && gpuBuffer != 0)
        Device->DeleteVertexBuffer(gpuBuffer);
}

void VertexBuffer::SetFormat(const VertexFormat* format_, int count) {
    std::int64_t size = 0;
    if (count > 0 && format_ != nullptr)
        size = std::int64_t{count} * format_->Stride();
    // Example: 100000000 vertices of stride 32 come to 3.2e9 bytes, above the int range, so both
    // count and size fall to 0.
    if (count < 0 || size > std::numeric_limits<int>::max()) {
        count = 0;
        size = 0;
    }
    format = format_;
    vertexCount = count;
    // The format and count are updated even when the size is unchanged, so a new layout of equal
    // size reuses the existing GPU buffer.
    if (size == byteSize)
        return;
    byteSize = static_cast<int>(size);
    if (gpuBuffer != 0)
        Device->DeleteVertexBuffer(gpuBuffer);
    gpuBuffer = Device->CreateVertexBuffer(byteSize);
}

void VertexBuffer::Upload(const void* bytes) {
    if (bytes == nullptr || gpuBuffer == 0 || byteSize == 0)
        return;
    void* target = Device->MapVertexBuffer(gpuBuffer);
    if (target == nullptr)
        return;
    std::memcpy(target, bytes, static_cast<std::size_t>(byteSize));
    Device->UnmapVertexBuffer();
}
