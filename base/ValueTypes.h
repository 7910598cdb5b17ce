#pragma once
// The value types and their codes. The codes are fixed by the document
// format and shared by every layer: a slot's type (NodeType), a stub's
// declared type, a uniform's and a vertex attribute's type. Whatever a layer
// needs to know of a type (its GLSL name, its bytes, how the device sets a
// uniform of it, how wide an attribute of it is) comes from the one table
// below, so a type is described in one place.

#include <cstdint>
#include <iterator>

using TypeCode = std::int32_t;

// How the drawing device sets a uniform of the type.
enum class UniformSetter : std::uint8_t {
    None,     // no uniform has the type
    Float1,   // glUniform1f
    Float2,   // glUniform2fv
    Float3,   // glUniform3fv
    Float4,   // glUniform4fv
    Matrix4,  // glUniformMatrix4fv, untransposed
    Sampler,  // glUniform1i of the texture unit
};

struct ValueTypeInfo {
    TypeCode code;
    const char* word;      // in messages: "float", "texture"
    const char* glslName;  // null for a type no shader declares
    int byteSize;          // of one value as the device takes it; 0 for a type it takes none of
    UniformSetter uniform;
    int attributeWidth;  // floats of a vertex attribute of the type; 0 for a type no attribute has
};

namespace ValueTypes {

inline constexpr TypeCode Float = 0;
inline constexpr TypeCode Vec2 = 1;
inline constexpr TypeCode Vec3 = 2;
inline constexpr TypeCode Vec4 = 3;
inline constexpr TypeCode Uint = 4;  // shader type only: no node class, no slot
inline constexpr TypeCode Mat4 = 5;  // 16 floats, row by row
inline constexpr TypeCode String = 6;
inline constexpr TypeCode Texture = 7;  // a sampler2D in shaders
inline constexpr TypeCode Void = 18;    // stub return type only

inline constexpr ValueTypeInfo Table[] = {
    {Float, "float", "float", 4, UniformSetter::Float1, 1},
    {Vec2, "vec2", "vec2", 8, UniformSetter::Float2, 2},
    {Vec3, "vec3", "vec3", 12, UniformSetter::Float3, 3},
    {Vec4, "vec4", "vec4", 16, UniformSetter::Float4, 4},
    {Uint, "uint", "uint", 4, UniformSetter::None, 0},
    {Mat4, "mat4", "mat4", 64, UniformSetter::Matrix4, 0},
    {String, "string", nullptr, 0, UniformSetter::None, 0},
    {Texture, "texture", "sampler2D", 0, UniformSetter::Sampler, 0},
    {Void, "void", "void", 0, UniformSetter::None, 0},
};

// The codes 0..7 are the table's first rows in order, so a lookup is an index.
inline constexpr int ValueCodeCount = 8;

// The row of a code, or null for a code that is no value type.
constexpr const ValueTypeInfo* Find(TypeCode code) {
    if (code >= 0 && code < ValueCodeCount)
        return &Table[code];
    if (code == Void)
        return &Table[ValueCodeCount];
    return nullptr;
}

// Null for a code with no GLSL name.
constexpr const char* GlslName(TypeCode code) {
    const ValueTypeInfo* info = Find(code);
    return info != nullptr ? info->glslName : nullptr;
}

// 0 for a code that is no value type.
constexpr int ByteSize(TypeCode code) {
    const ValueTypeInfo* info = Find(code);
    return info != nullptr ? info->byteSize : 0;
}

constexpr UniformSetter Uniform(TypeCode code) {
    const ValueTypeInfo* info = Find(code);
    return info != nullptr ? info->uniform : UniformSetter::None;
}

// 0 for a code no vertex attribute has.
constexpr int AttributeWidth(TypeCode code) {
    const ValueTypeInfo* info = Find(code);
    return info != nullptr ? info->attributeWidth : 0;
}

constexpr bool TableIsInCodeOrder() {
    for (int i = 0; i < ValueCodeCount; ++i)
        if (Table[i].code != i)
            return false;
    return Table[ValueCodeCount].code == Void && std::size(Table) == ValueCodeCount + 1;
}
static_assert(TableIsInCodeOrder());

}  // namespace ValueTypes
