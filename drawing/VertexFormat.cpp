#include "VertexFormat.h"

#include <cstring>

namespace {

constexpr const char* AttributeNames[VertexAttributeCount] = {"aPosition", "aTexCoord", "aNormal", "aBinormal"};
constexpr int AttributeValueTypes[VertexAttributeCount] = {2, 1, 2, 2};
constexpr int ValueTypeSizes[] = {4, 8, 12, 16, 4, 64};

bool IsAttribute(VertexAttribute attribute) { return attribute >= 0 && attribute < VertexAttributeCount; }

}  // namespace

const char* VertexAttributeName(VertexAttribute attribute) {
    return IsAttribute(attribute) ? AttributeNames[attribute] : nullptr;
}

VertexAttribute VertexAttributeFromName(const char* name) {
    if (name == nullptr)
        return -1;
    for (int i = 0; i < VertexAttributeCount; ++i)
        if (std::strcmp(AttributeNames[i], name) == 0)
            return i;
    return -1;
}

int AttributeValueType(VertexAttribute attribute) {
    return IsAttribute(attribute) ? AttributeValueTypes[attribute] : -1;
}

int ValueTypeSize(int valueType) {
    if (valueType < 0 || valueType >= static_cast<int>(std::size(ValueTypeSizes)))
        return 0;
    return ValueTypeSizes[valueType];
}

VertexFormat::VertexFormat(int mask_) : mask(mask_ & KnownAttributeMask) {
    int offset = 0;
    for (int i = 0; i < VertexAttributeCount; ++i) {
        if ((mask & (1 << i)) == 0)
            continue;
        int size = ValueTypeSize(AttributeValueType(i));
        elements.push_back({i, size, offset});
        offset += size;
    }
    stride = offset;
    for (const VertexElement& e : elements)
        byAttribute[e.attribute] = &e;
}

const VertexElement* VertexFormat::ByAttribute(VertexAttribute attribute) const {
    return IsAttribute(attribute) ? byAttribute[attribute] : nullptr;
}
