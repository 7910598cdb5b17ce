// Layouts from attribute masks and the name look-ups (no OpenGL needed).
#include "drawing/VertexFormat.h"
#include "drawing/TextureFormat.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Every mask, and masks with bits that name no attribute: the elements are
// the masked attributes in bit order, each right after the one before it.
TEST(VertexFormats, PackTheMaskedAttributesInBitOrderWithoutGaps) {
    for (int mask : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 | 5, -1}) {
        VertexFormat format(mask);
        EXPECT_EQ(format.Mask(), mask & KnownAttributeMask) << mask;
        int offset = 0;
        std::size_t next = 0;
        for (VertexAttribute a = 0; a < VertexAttributeCount; ++a) {
            const VertexElement* element = format.ByAttribute(a);
            if ((mask & (1 << a)) == 0) {
                EXPECT_EQ(element, nullptr) << mask << " attribute " << a;
                continue;
            }
            ASSERT_LT(next, format.Elements().size()) << mask;
            EXPECT_EQ(&format.Elements()[next++], element) << mask << " attribute " << a;
            EXPECT_EQ(*element, (VertexElement{a, ValueTypes::ByteSize(AttributeValueType(a)), offset})) << mask;
            offset += element->byteSize;
        }
        EXPECT_EQ(next, format.Elements().size()) << mask;
        EXPECT_EQ(format.Stride(), offset) << mask;
        EXPECT_EQ(format.ByAttribute(-1), nullptr);
        EXPECT_EQ(format.ByAttribute(VertexAttributeCount), nullptr);
    }
    // What the documents' vertex lists are written in: three floats of
    // position, two of texture coordinates, three of normal, three of binormal.
    EXPECT_EQ(VertexFormat(15).Stride(), 11 * 4);
}

TEST(VertexFormats, AttributeNamesAreFoundExactly) {
    std::set<std::string> names;
    for (VertexAttribute a = 0; a < VertexAttributeCount; ++a) {
        ASSERT_NE(VertexAttributeName(a), nullptr) << a;
        names.insert(VertexAttributeName(a));
        EXPECT_EQ(VertexAttributeFromName(VertexAttributeName(a)), a);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(VertexAttributeCount));
    for (const char* stranger : {"aposition", "aPosition ", "Position", "", "aWeight"})
        EXPECT_EQ(VertexAttributeFromName(stranger), -1) << stranger;
    EXPECT_EQ(VertexAttributeFromName(nullptr), -1);
    for (VertexAttribute outside : {-1, int{VertexAttributeCount}}) {
        EXPECT_EQ(VertexAttributeName(outside), nullptr);
        EXPECT_EQ(AttributeValueType(outside), -1);
    }
}

TEST(TextureFormats, OnlyTheFourNamesAreFormats) {
    std::set<TextureFormat> formats;
    for (const char* name : {"RGBA8", "RGBA16", "RGBA16F", "RGBA32F"}) {
        const TextureFormat format = TextureFormatFromName(name);
        EXPECT_GT(BytesPerPixel(format), 0) << name;
        formats.insert(format);
    }
    EXPECT_EQ(formats.size(), 4u);
    for (const char* name : {"rgba8", "RGBA", "RGBA8 ", "", "RGB8"})
        EXPECT_EQ(TextureFormatFromName(name), TextureFormatUnknown) << name;
    EXPECT_EQ(TextureFormatFromName(nullptr), TextureFormatUnknown);
    for (TextureFormat format : {-1, 0, 5})
        EXPECT_EQ(BytesPerPixel(format), 0) << format;
}
