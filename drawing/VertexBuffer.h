#pragma once
// One block of interleaved vertex data on the GPU, made and owned by the
// ResourceManager and held by a mesh. All GPU work goes through the global
// drawing device.

#include "drawing/VertexFormat.h"

class VertexBuffer {
public:
    VertexBuffer() = default;
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;
    // Releases the GPU buffer through the device.
    ~VertexBuffer();

    // Fixes layout and size. The GPU buffer is (re)created only when the byte
    // size changes. A negative count, or a size beyond 32 bits, is taken as
    // 0 vertices.
    void SetFormat(const VertexFormat* format, int vertexCount);

    // Copies vertex count * stride bytes into the GPU buffer. Copies nothing
    // when there is no GPU buffer, no data or the buffer cannot be mapped.
    void Upload(const void* bytes);

    int VertexCount() const { return vertexCount; }
    int ByteSize() const { return byteSize; }
    unsigned int GpuBuffer() const { return gpuBuffer; }
    const VertexFormat* Format() const { return format; }

private:
    int vertexCount = 0;
    int byteSize = 0;                      // vertexCount * stride
    unsigned int gpuBuffer = 0;            // device vertex buffer name, 0 while none
    const VertexFormat* format = nullptr;  // shared, owned by the manager
};
