#pragma once
// Interleaved vertex layouts derived from an attribute mask, one bit per
// named vertex attribute, packed in bit order with no gaps.
//
// Mask bits above bit 3 name no attribute and are ignored: a mask and the
// same mask with those bits cleared describe the same layout.

#include "base/ValueTypes.h"

#include <vector>

// Index of a named vertex input.
using VertexAttribute = int;
enum : VertexAttribute {
    AttributePosition = 0,  // "aPosition", mask bit 1, vec3
    AttributeTexCoord = 1,  // "aTexCoord", mask bit 2, vec2
    AttributeNormal = 2,    // "aNormal",   mask bit 4, vec3
    AttributeBinormal = 3,  // "aBinormal", mask bit 8, vec3
    VertexAttributeCount = 4,
};

constexpr int KnownAttributeMask = 15;

// The shader input name of an attribute; null outside 0..3.
const char* VertexAttributeName(VertexAttribute attribute);

// The attribute a shader input name stands for (exact, case-sensitive), or -1.
VertexAttribute VertexAttributeFromName(const char* name);

// The value type of an attribute; -1 outside 0..3.
TypeCode AttributeValueType(VertexAttribute attribute);

struct VertexElement {
    VertexAttribute attribute;
    int byteSize;
    int byteOffset;  // inside the vertex

    bool operator==(const VertexElement&) const = default;
};

class VertexFormat {
public:
    explicit VertexFormat(int mask);
    VertexFormat(const VertexFormat&) = delete;
    VertexFormat& operator=(const VertexFormat&) = delete;

    int Stride() const { return stride; }
    int Mask() const { return mask; }
    const std::vector<VertexElement>& Elements() const { return elements; }
    // The element of an attribute, or null when the layout lacks it or the
    // index is outside 0..3.
    const VertexElement* ByAttribute(VertexAttribute attribute) const;

private:
    int stride = 0;  // bytes per vertex
    int mask = 0;    // only bits 0..3
    std::vector<VertexElement> elements;
    const VertexElement* byAttribute[VertexAttributeCount] = {};
};
