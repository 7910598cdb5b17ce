/*
 * Maps attribute indices to their shader names and value types through two parallel tables, and
 * builds a layout from a mask. Each known bit that is set, lowest first, becomes an element whose
 * offset is the sum of the sizes before it, and the final sum is the stride. A pointer table
 * indexed by attribute then points into the format's own element vector, so those pointers belong
 * to that one object, and copying is deleted.
 */
#include "VertexFormat.h"

#include <cstring>

namespace {

constexpr const char* AttributeNames[VertexAttributeCount] = {"aPosition", "aTexCoord", "aNormal", "aBinormal"};
constexpr TypeCode AttributeValueTypes[VertexAttributeCount] = {ValueTypes::Vec3, ValueTypes::Vec2, ValueTypes::Vec3,
                                                                ValueTypes::Vec3};

// VertexAttribute is a plain int, so any value can arrive here; this guards every table lookup
// below.
bool IsAttribute(VertexAttribute attribute) { return attribute >= 0 && attribute < VertexAttributeCount; }

}  // namespace

const char* VertexAttributeName(VertexAttribute attribute) {
    return IsAttribute(attribute) ? AttributeNames[attribute] : nullptr;
}

VertexAttribute VertexAttributeFromName(const char* name) {
    if (name == nullptr)
        return -1;
    // Linear scan over the four names; the first exact match wins.
    for (int i = 0; i < VertexAttributeCount; ++i)
        if (std::strcmp(AttributeNames[i], name) == 0)
            return i;
    return -1;
}

TypeCode AttributeValueType(VertexAttribute attribute) {
    return IsAttribute(attribute) ? AttributeValueTypes[attribute] : -1;
}

VertexFormat::VertexFormat(int mask_) : mask(mask_ & KnownAttributeMask) {
    int offset = 0;
    for (int i = 0; i < VertexAttributeCount; ++i) {
        if ((mask & (1 << i)) == 0)
            continue;
        // For example, mask 5 (position and normal) gives position at offset 0, normal at offset
        // ByteSize(Vec3), and a stride of twice that.
        int size = ValueTypes::ByteSize(AttributeValueType(i));
        elements.push_back({i, size, offset});
        offset += size;
    }
    stride = offset;
    // Filled only after the loop, because push_back may reallocate and move earlier elements;
    // attributes absent from the mask keep their null entry.
    for (const VertexElement& e : elements)
        byAttribute[e.attribute] = &e;
}

const VertexElement* VertexFormat::ByAttribute(VertexAttribute attribute) const {
    return IsAttribute(attribute) ? byAttribute[attribute] : nullptr;
}
