#pragma once
// Value nodes: nodes that hold or compute one value of a value type (0 to 7).
//
// Representations: 0 float, 1 vec2, 2 vec3, 3 vec4, 5 mat4 (identity by
// default), 6 std::string, 7 Texture* (a record of the resource manager; a
// node never releases it).
//
// What this does NOT do: compare values before notifying (writing an equal
// value propagates all the same), or notify on GetValue.

#include "base/Math.h"
#include "nodes/Node.h"

#include <string>

struct Texture;  // drawing/Texture.h

// The C++ representation of type N, and what a new StaticValueNode<N> holds.
template <NodeType N>
struct ValueTraits;

template <>
struct ValueTraits<NodeTypes::Float> {
    using Type = float;
    static Type Default() { return 0.0f; }
};
template <>
struct ValueTraits<NodeTypes::Vec2> {
    using Type = vec2;
    static Type Default() { return vec2(0.0f, 0.0f); }
};
template <>
struct ValueTraits<NodeTypes::Vec3> {
    using Type = vec3;
    static Type Default() { return vec3(0.0f, 0.0f, 0.0f); }
};
template <>
struct ValueTraits<NodeTypes::Vec4> {
    using Type = vec4;
    static Type Default() { return vec4(0.0f, 0.0f, 0.0f, 0.0f); }
};
template <>
struct ValueTraits<NodeTypes::Mat4> {
    using Type = mat4;
    static Type Default() { return Identity(); }
};
template <>
struct ValueTraits<NodeTypes::String> {
    using Type = std::string;
    static Type Default() { return {}; }
};
template <>
struct ValueTraits<NodeTypes::Texture> {
    using Type = Texture*;
    static Type Default() { return nullptr; }
};

template <NodeType N>
using ValueType = typename ValueTraits<N>::Type;

template <NodeType N>
class ValueNode : public Node {
public:
    using Value = ValueType<N>;

    ValueNode() : Node(N) {}

    // Valid until the node next changes or is destroyed. A node that
    // computes its value evaluates first.
    virtual const Value& GetValue() = 0;
};

template <NodeType N>
class StaticValueNode : public ValueNode<N> {
public:
    using Value = ValueType<N>;

    StaticValueNode() : value(ValueTraits<N>::Default()) {}
    explicit StaticValueNode(const Value& initial) : value(initial) {}
    StaticValueNode(const StaticValueNode& source, NodeCloneTag) : value(source.value) {}

    const Value& GetValue() override { return value; }
    // Also readable through a const node, without evaluation.
    const Value& GetStoredValue() const { return value; }

    void SetValue(const Value& newValue) {
        value = newValue;
        this->NotifyValueChanged();
    }

protected:
    Value value;
};
