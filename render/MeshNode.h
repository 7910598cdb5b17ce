#pragma once
// Mesh nodes: the graph's handle on a block of vertex data. A Drawable reads
// the vertex buffer of the mesh connected to its "Mesh" slot.
//
// MeshNode (NodeType 11) holds a VertexBuffer or null and has no slots.
// StaticMeshNode ("Static Mesh") is the mesh whose vertices the document
// loader writes once; it owns its buffer and gives it back to the resource
// manager when the buffer is replaced or the node dies.
//
// What this does NOT do: compute vertices (Operate is empty), copy its buffer
// when cloned, or fill index buffers.

#include "nodes/Node.h"

#include <cstddef>

class VertexBuffer;

class MeshNode : public Node {
public:
    MeshNode() : Node(NodeTypes::Mesh) {}

    VertexBuffer* GetVertexBuffer() const { return vertexBuffer; }

protected:
    VertexBuffer* vertexBuffer = nullptr;
};

class StaticMeshNode : public MeshNode {
public:
    StaticMeshNode() = default;
    ~StaticMeshNode() override;

    // Takes ownership of buffer (a record of the resource manager, or null),
    // returns the one held before to the manager, then tells the consumers
    // (ValueChanged). Handing in the buffer already held keeps it.
    void SetVertexBuffer(VertexBuffer* buffer);

    // The vertices a document's mesh holds: the declared count, or fewer
    // when its numbers fill fewer (a last vertex partly given counts).
    static int VertexCountOf(int declared, std::size_t numbers, int stride);
};
