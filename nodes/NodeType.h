#pragma once
// Type ids of nodes and slots, and the events the graph delivers.
//
// NodeType is a plain 32-bit signed integer so that it can be stored in
// documents and used as a template argument (ValueSlot<0>). The value types
// keep the codes of base/ValueTypes.h, which uniforms and attributes share;
// the node kinds take the codes around them. The named constants live in
// namespace NodeTypes: NodeTypes::Float, NodeTypes::Vec3, ...
//
// NodeEvent is an unscoped enumeration: both NodeEvent::ValueChanged and
// ValueChanged name the same code.

#include "base/ValueTypes.h"

#include <cstdint>
#include <iterator>
#include <string_view>

using NodeType = TypeCode;

namespace NodeTypes {
inline constexpr NodeType Float = ValueTypes::Float;
inline constexpr NodeType Vec2 = ValueTypes::Vec2;
inline constexpr NodeType Vec3 = ValueTypes::Vec3;
inline constexpr NodeType Vec4 = ValueTypes::Vec4;
inline constexpr NodeType Uint = ValueTypes::Uint;
inline constexpr NodeType Mat4 = ValueTypes::Mat4;
inline constexpr NodeType String = ValueTypes::String;
inline constexpr NodeType Texture = ValueTypes::Texture;
inline constexpr NodeType Stub = 8;
inline constexpr NodeType Pass = 9;
inline constexpr NodeType Material = 10;
inline constexpr NodeType Mesh = 11;
inline constexpr NodeType Drawable = 12;
// 13 is not assigned.
inline constexpr NodeType Camera = 14;
inline constexpr NodeType Scene = 15;
inline constexpr NodeType Graph = 16;
inline constexpr NodeType Document = 17;
inline constexpr NodeType Void = ValueTypes::Void;
inline constexpr NodeType Any = 21;  // slot type only: accepts every node
}  // namespace NodeTypes

// The word a type goes by in listings: "float" ... "document", "any"; "" for
// a number no type has.
constexpr std::string_view NodeTypeName(NodeType type) {
    constexpr std::string_view names[] = {
        "float", "vec2",     "vec3", "vec4",   "uint",  "mat4",  "string",   "texture", "stub", "pass", "material",
        "mesh",  "drawable", "",     "camera", "scene", "graph", "document", "void",    "",     "",     "any"};
    return type >= 0 && type < static_cast<NodeType>(std::size(names)) ? names[type] : std::string_view{};
}

enum NodeEvent : std::int32_t {
    SlotAdded = 0,           // slot: the new listed slot
    ConnectionChanged = 1,   // slot: a single-source slot whose source was set or cleared
    ConnectionAdded = 2,     // slot, node: the node added to a multi-source slot
    ConnectionRemoved = 3,   // slot, node: the node removed from a multi-source slot
    ConnectionsCleared = 4,  // slot: the emptied multi-source slot
    ShaderChanged = 5,
    ValueChanged = 6,  // slot: the consumer slot through which the change came
    RenderChanged = 7,
    NameChanged = 8,
    NodeDestroyed = 9,  // to the node's own listeners only
    LayoutChanged = 10,
};
