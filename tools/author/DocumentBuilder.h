#pragma once
// Builds one node-graph document in memory and writes it as JSON.
//
// The builder creates the "Document" root and its single "Graph" itself; every
// node added afterwards is listed in that graph in the order it was added, so
// the player evaluates and searches nodes in creation order.
//
// A node's stored values are written under the keys, in the order and of the
// JSON types that its class's field table gives (NodeClass::Fields): setting
// a value the class has no field for, or of another type, throws
// std::invalid_argument, and ToJson throws std::logic_error for a node that
// lacks a required field.
//
// What this does NOT do: check slot names against the engine's classes, or
// validate stub sources. Those are the tests' business.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/Math.h"

namespace author {

using NodeId = int;

// The default value of a value slot, as written in "slots".
using SlotDefault = std::variant<float, vec2, vec3, vec4, std::string>;

// A stored value of a node: Integer, Number, String, Vec3, Vec4 or Numbers.
using FieldValue = std::variant<int, float, std::string, vec3, vec4, std::vector<float>>;

class DocumentBuilder {
public:
    DocumentBuilder();

    NodeId AddNode(const std::string& className, const std::string& name = {});

    // Stored values of value, texture, mesh and stub nodes.
    void SetFloat(NodeId node, float value);
    void SetVec3(NodeId node, const vec3& value);
    void SetVec4(NodeId node, const vec4& value);
    // Pixels are B, G, R, A bytes, rows from the bottom (texture v = 0) up.
    void SetTextureRGBA8(NodeId node, int width, int height, const std::vector<uint8_t>& bgra);
    void SetStaticMesh(NodeId node, int formatMask, int vertexCount, const std::vector<float>& vertices);
    void SetStubSource(NodeId node, const std::string& source);
    // Any field of the node's class, by key.
    void SetField(NodeId node, const std::string& key, FieldValue value);

    // Value slots: an own default, or a connection to another node together
    // with the default the slot falls back to (documents always carry one).
    void SetSlotDefault(NodeId node, const std::string& slot, const SlotDefault& value);
    void ConnectValue(NodeId node, const std::string& slot, NodeId source, const SlotDefault& fallback);
    // Slots that take nodes (pass, material, mesh, stub, texture, camera...).
    void Connect(NodeId node, const std::string& slot, NodeId source);
    // Multi-source node slots ("Drawables", "Children"), written as an array
    // even when it holds one id.
    void ConnectList(NodeId node, const std::string& slot, const std::vector<NodeId>& sources);
    void AppendToList(NodeId node, const std::string& slot, NodeId source);

    // Ids of every node added with AddNode, in order.
    const std::vector<NodeId>& GraphNodes() const { return graphNodes; }
    NodeId DocumentNode() const { return documentId; }
    NodeId GraphNode() const { return graphId; }

    std::string ToJson() const;

private:
    struct Slot {
        std::string name;
        std::optional<SlotDefault> defaultValue;
        std::optional<NodeId> valueSource;  // "id" of a value slot
        std::vector<NodeId> nodes;          // node slots
        bool isList = false;                // node slot written as an array
    };
    struct Node {
        NodeId id = 0;
        std::string className;
        std::string name;
        std::vector<std::pair<std::string, FieldValue>> fields;  // in the order they were first set
        std::vector<Slot> slots;                                 // in the order they were first set
    };

    Node& At(NodeId node);
    Slot& SlotOf(NodeId node, const std::string& slot);
    NodeId Create(const std::string& className, const std::string& name);

    std::vector<Node> nodes;  // index = id - 1
    std::vector<NodeId> graphNodes;
    NodeId documentId = 0, graphId = 0;
};

}  // namespace author
