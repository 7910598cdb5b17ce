// The registered constant value classes. There is no vec2 class: vec2 value
// nodes exist only as the defaults of vec2 value slots. The texture class is
// registered where textures are made (render/TextureNodeClass.cpp).

#include "nodes/NodeClass.h"
#include "nodes/ValueNode.h"

#include <array>

namespace {

// A value class whose documents store its value under "value".
template <NodeType N>
struct StoredValueClass : NodeClassOf<StaticValueNode<N>> {
    // Type and range vary per class; the description is shared by the three stored classes.
    StoredValueClass(std::string className, FieldType type, std::string_view range)
        : NodeClassOf<StaticValueNode<N>>(std::move(className), "a constant value, which a track may write"),
          fields{{{"value", type, true, range, "the value the node holds"}}} {}

    // fields is a member of a static factory object, so the returned span stays valid for the
    // factory's lifetime.
    std::span<const DocumentField> Fields() const override { return fields; }

    bool ReadFields(Node& node, const FieldValues& values, std::unique_ptr<NodeClass::FieldData>&,
                    NodeClass::KeptResources&) const override {
        // Unchecked cast: the loader passes only nodes made by this class's Create, which are
        // StaticValueNode<N>.
        auto& valueNode = static_cast<StaticValueNode<N>&>(node);
        // if constexpr picks the accessor at compile time. The else branch covers Vec4, the only
        // other N this template is used with here.
        if constexpr (N == NodeTypes::Float)
            valueNode.SetValue(values.Number("value"));
        else if constexpr (N == NodeTypes::Vec3)
            valueNode.SetValue(values.Vec3("value"));
        else
            valueNode.SetValue(values.Vec4("value"));
        // Nothing here can fail, since the inherited CheckFields already checked the JSON types.
        return true;
    }

    std::array<DocumentField, 1> fields;
};

struct NodeClass_FloatNode : StoredValueClass<NodeTypes::Float> {
    NodeClass_FloatNode() : StoredValueClass("Float", FieldType::Number, "any float") {}
};
struct NodeClass_Vec3Node : StoredValueClass<NodeTypes::Vec3> {
    NodeClass_Vec3Node() : StoredValueClass("Vec3", FieldType::Vec3, "any floats") {}
};
struct NodeClass_Vec4Node : StoredValueClass<NodeTypes::Vec4> {
    NodeClass_Vec4Node() : StoredValueClass("Vec4", FieldType::Vec4, "any floats") {}
};
// No Fields override, so a loaded matrix node keeps its identity default.
struct NodeClass_Matrix4Node : NodeClassOf<StaticValueNode<NodeTypes::Mat4>> {
    NodeClass_Matrix4Node() : NodeClassOf("Matrix4", "a constant 4 x 4 matrix, identity: documents cannot set it") {}
};
// Likewise, a loaded string node keeps its empty default.
struct NodeClass_StringNode : NodeClassOf<StaticValueNode<NodeTypes::String>> {
    NodeClass_StringNode() : NodeClassOf("String", "a constant text, empty: documents cannot set it") {}
};

// Constructing each namespace-scope object registers its class during static initialisation;
// destroying it unregisters it at exit.
NodeClass_FloatNode nodeClassFloatNode;
NodeClass_Vec3Node nodeClassVec3Node;
NodeClass_Vec4Node nodeClassVec4Node;
NodeClass_Matrix4Node nodeClassMatrix4Node;
NodeClass_StringNode nodeClassStringNode;

}  // namespace
