// Layouts from attribute masks and the name look-ups (no OpenGL needed).
#include "drawing/VertexFormat.h"
#include "drawing/TextureFormat.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// Positions, normals and binormals are three floats, texture coordinates
// two; the masked ones follow each other in bit order without gaps. Bits
// above bit 3 name nothing.
TEST(VertexFormats, PackTheMaskedAttributesInBitOrderWithoutGaps) {
    struct Case {
        int mask;
        int kept;  // Mask()
        std::vector<VertexElement> elements;
        int stride;  // bytes
    };
    const VertexAttribute P = AttributePosition, T = AttributeTexCoord, N = AttributeNormal, B = AttributeBinormal;
    // Worked example for mask 15: position at 0, texture coordinate at 12, normal at 20 and
    // binormal at 32, so the stride is 32 + 12 = 44. Masks 16 | 5 and -1 show that bits above 3
    // are dropped: -1 keeps only 15.
    const Case cases[] = {
        {0, 0, {}, 0},
        {1, 1, {{P, 12, 0}}, 12},
        {2, 2, {{T, 8, 0}}, 8},
        {3, 3, {{P, 12, 0}, {T, 8, 12}}, 20},
        {5, 5, {{P, 12, 0}, {N, 12, 12}}, 24},
        {6, 6, {{T, 8, 0}, {N, 12, 8}}, 20},
        {10, 10, {{T, 8, 0}, {B, 12, 8}}, 20},
        {12, 12, {{N, 12, 0}, {B, 12, 12}}, 24},
        {15, 15, {{P, 12, 0}, {T, 8, 12}, {N, 12, 20}, {B, 12, 32}}, 44},
        {16 | 5, 5, {{P, 12, 0}, {N, 12, 12}}, 24},
        {-1, 15, {{P, 12, 0}, {T, 8, 12}, {N, 12, 20}, {B, 12, 32}}, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const VertexFormat format(c.mask);
        EXPECT_EQ(format.Mask(), c.kept);
        EXPECT_EQ(format.Elements(), c.elements);
        EXPECT_EQ(format.Stride(), c.stride);
        // ByAttribute gives null for attributes outside the mask and for -1 or
        // VertexAttributeCount; otherwise it gives a pointer into the format's own Elements()
        // storage.
        for (VertexAttribute a = 0; a < VertexAttributeCount; ++a) {
            const VertexElement* element = format.ByAttribute(a);
            if ((c.kept & (1 << a)) == 0) {
                EXPECT_EQ(element, nullptr) << "attribute " << a;
                continue;
            }
            ASSERT_NE(element, nullptr) << "attribute " << a;
            EXPECT_EQ(element->attribute, a);
            EXPECT_GE(element, format.Elements().data());
            EXPECT_LT(element, format.Elements().data() + format.Elements().size());
        }
        EXPECT_EQ(format.ByAttribute(-1), nullptr);
        EXPECT_EQ(format.ByAttribute(VertexAttributeCount), nullptr);
    }
}

TEST(VertexFormats, AttributeNamesAreFoundExactly) {
    std::set<std::string> names;
    // Every attribute has a name, the names are distinct, and each name maps back to its
    // attribute.
    for (VertexAttribute a = 0; a < VertexAttributeCount; ++a) {
        ASSERT_NE(VertexAttributeName(a), nullptr) << a;
        names.insert(VertexAttributeName(a));
        EXPECT_EQ(VertexAttributeFromName(VertexAttributeName(a)), a);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(VertexAttributeCount));
    // Matching is exact: a change of case, a trailing space, a missing prefix, the empty string,
    // an unknown name and null all give -1.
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
    // The four names give four distinct formats, each with a nonzero pixel size. Any other
    // spelling, or null, gives TextureFormatUnknown, and -1, 0 and 5 have zero bytes per pixel.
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
