// Layouts from attribute masks and the format tables (no OpenGL needed).
#include "drawing/VertexFormat.h"
#include "drawing/TextureFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Layout {
    int mask;
    std::vector<VertexElement> elements;
    int stride;
};

}  // namespace

TEST(VertexFormats, PackAttributesInBitOrderWithoutGaps) {
    const Layout layouts[] = {
        {0, {}, 0},
        {1, {{0, 12, 0}}, 12},
        {3, {{0, 12, 0}, {1, 8, 12}}, 20},
        {5, {{0, 12, 0}, {2, 12, 12}}, 24},
        {7, {{0, 12, 0}, {1, 8, 12}, {2, 12, 20}}, 32},
        {8, {{3, 12, 0}}, 12},
        {15, {{0, 12, 0}, {1, 8, 12}, {2, 12, 20}, {3, 12, 32}}, 44},
        // Bits above bit 3 name no attribute and are ignored.
        {16 | 1, {{0, 12, 0}}, 12},
        {-1, {{0, 12, 0}, {1, 8, 12}, {2, 12, 20}, {3, 12, 32}}, 44},
    };
    for (const Layout& layout : layouts) {
        VertexFormat format(layout.mask);
        EXPECT_EQ(format.Stride(), layout.stride) << layout.mask;
        EXPECT_EQ(format.Elements(), layout.elements) << layout.mask;
        EXPECT_EQ(format.Mask(), layout.mask & 15) << layout.mask;
        for (int a = 0; a < VertexAttributeCount; ++a) {
            const VertexElement* e = format.ByAttribute(a);
            bool present = (layout.mask & (1 << a)) != 0;
            ASSERT_EQ(e != nullptr, present) << layout.mask << " attribute " << a;
            if (present) {
                EXPECT_EQ(e->attribute, a);
            }
        }
        EXPECT_EQ(format.ByAttribute(-1), nullptr);
        EXPECT_EQ(format.ByAttribute(4), nullptr);
    }
}

TEST(VertexFormats, AttributeTablesAndValueSizes) {
    const char* names[] = {"aPosition", "aTexCoord", "aNormal", "aBinormal"};
    for (int a = 0; a < VertexAttributeCount; ++a) {
        EXPECT_STREQ(VertexAttributeName(a), names[a]);
        EXPECT_EQ(VertexAttributeFromName(names[a]), a);
    }
    EXPECT_EQ(VertexAttributeFromName("aposition"), -1);
    EXPECT_EQ(VertexAttributeFromName("aPosition "), -1);
    EXPECT_EQ(VertexAttributeName(4), nullptr);
    EXPECT_EQ(AttributeValueType(1), 1);
    EXPECT_EQ(AttributeValueType(3), 2);
    EXPECT_EQ(AttributeValueType(-1), -1);
    EXPECT_EQ(AttributeValueType(4), -1);
    const int sizes[] = {4, 8, 12, 16, 4, 64};
    for (int type = 0; type < 6; ++type)
        EXPECT_EQ(ValueTypeSize(type), sizes[type]);
    EXPECT_EQ(ValueTypeSize(6), 0);
    EXPECT_EQ(ValueTypeSize(-1), 0);
}

TEST(TextureFormats, NamesAndPixelSizes) {
    struct Row {
        const char* name;
        TextureFormat format;
        int bytes;
    };
    const Row rows[] = {{"RGBA8", 1, 4}, {"RGBA16", 2, 8}, {"RGBA16F", 3, 8}, {"RGBA32F", 4, 16}};
    for (const Row& row : rows) {
        EXPECT_EQ(TextureFormatFromName(row.name), row.format);
        EXPECT_EQ(BytesPerPixel(row.format), row.bytes);
    }
    for (const char* name : {"rgba8", "RGBA", "RGBA8 ", "", "RGB8"})
        EXPECT_EQ(TextureFormatFromName(name), -1) << name;
    EXPECT_EQ(TextureFormatFromName(nullptr), -1);
    for (TextureFormat format : {-1, 0, 5})
        EXPECT_EQ(BytesPerPixel(format), 0);
}
