#include "render/MeshNode.h"

#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "nodes/NodeClass.h"

namespace {

struct NodeClass_StaticMeshNode : NodeClassOf<StaticMeshNode> {
    NodeClass_StaticMeshNode() : NodeClassOf("Static Mesh") {}
};
NodeClass_StaticMeshNode nodeClassStaticMeshNode;

// After shutdown there is no manager left to give the record back to.
void GiveBack(VertexBuffer* buffer) {
    if (buffer != nullptr && Resources != nullptr)
        Resources->DeleteVertexBuffer(buffer);
}

}  // namespace

StaticMeshNode::~StaticMeshNode() { GiveBack(vertexBuffer); }

void StaticMeshNode::SetVertexBuffer(VertexBuffer* buffer) {
    if (buffer != vertexBuffer)
        GiveBack(vertexBuffer);
    vertexBuffer = buffer;
    NotifyConsumers(ValueChanged, nullptr);
}
