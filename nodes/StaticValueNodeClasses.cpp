// The registered constant value classes. There is no vec2 class: vec2 value
// nodes exist only as the defaults of vec2 value slots.

#include "nodes/NodeClass.h"
#include "nodes/ValueNode.h"

namespace {

struct NodeClass_FloatNode : NodeClassOf<StaticValueNode<NodeTypes::Float>> {
    NodeClass_FloatNode() : NodeClassOf("Float") {}
};
struct NodeClass_Vec3Node : NodeClassOf<StaticValueNode<NodeTypes::Vec3>> {
    NodeClass_Vec3Node() : NodeClassOf("Vec3") {}
};
struct NodeClass_Vec4Node : NodeClassOf<StaticValueNode<NodeTypes::Vec4>> {
    NodeClass_Vec4Node() : NodeClassOf("Vec4") {}
};
struct NodeClass_Matrix4Node : NodeClassOf<StaticValueNode<NodeTypes::Mat4>> {
    NodeClass_Matrix4Node() : NodeClassOf("Matrix4") {}
};
struct NodeClass_StringNode : NodeClassOf<StaticValueNode<NodeTypes::String>> {
    NodeClass_StringNode() : NodeClassOf("String") {}
};
struct NodeClass_TextureNode : NodeClassOf<StaticValueNode<NodeTypes::Texture>> {
    NodeClass_TextureNode() : NodeClassOf("Texture") {}
};

NodeClass_FloatNode nodeClassFloatNode;
NodeClass_Vec3Node nodeClassVec3Node;
NodeClass_Vec4Node nodeClassVec4Node;
NodeClass_Matrix4Node nodeClassMatrix4Node;
NodeClass_StringNode nodeClassStringNode;
NodeClass_TextureNode nodeClassTextureNode;

}  // namespace
