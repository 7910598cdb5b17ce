// Text laid out in DejaVu Sans (fonts-dejavu-core) and drawn through the
// real driver: quads where the font puts its glyphs, lines aligned and
// stacked, each glyph once in the atlas, and what cannot be laid out.

#include "RenderTestKit.h"

#include "base/Utf8.h"
#include "render/TextNodes.h"

#include <algorithm>
#include <cstring>

namespace {

// The edges start inverted, with left and bottom huge and right and top tiny, so the first vertex
// folded in sets all four; a Box that saw no vertex keeps these values.
struct Box {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

// The extent of the quads from quad `first` on (all when -1 is not given).
Box Extent(const std::vector<ShapeVertex>& vertices, std::size_t first = 0, std::size_t count = SIZE_MAX) {
    Box box;
    // Each quad is six vertices (two triangles), so quad q spans vertices 6q to 6q + 5; for
    // example, first 8 and count 1 reads vertices 48 to 53 only.
    for (std::size_t i = first * 6; i < vertices.size() && i < (first + count) * 6; ++i) {
        box.left = std::min(box.left, vertices[i].position.x);
        box.right = std::max(box.right, vertices[i].position.x);
        box.bottom = std::min(box.bottom, vertices[i].position.y);
        box.top = std::max(box.top, vertices[i].position.y);
    }
    return box;
}

// Lays the text out in the default font at pixel size `size`, one em being 2.0 units, with 4096 as
// the largest atlas allowed. A problem fails the test through EXPECT_EQ, but the layout is still
// returned, so the caller's own assertions also run.
TextLayout LaidOut(const std::string& text, TextAlign align = TextAlign::Left, int size = 32) {
    TextLayout layout;
    EXPECT_EQ(LayOutText({text, DefaultFontPath, size, 2.0f, align, {}}, 4096, layout), TextProblem::None);
    return layout;
}

// The atlas's coverage at a texture coordinate.
int AtlasAt(const TextLayout& layout, const vec2& uv) {
    // The texture coordinate is scaled to a texel and clamped to the edge, so a probe just outside
    // the atlas reads the border texel instead of indexing out of bounds.
    const int x = std::clamp(static_cast<int>(uv.x * layout.atlasWidth), 0, layout.atlasWidth - 1);
    const int y = std::clamp(static_cast<int>(uv.y * layout.atlasHeight), 0, layout.atlasHeight - 1);
    // Texels are four bytes each, in rows of atlasWidth, and byte 3 is alpha. For example, in a
    // 256 x 128 atlas, uv (0.5, 0.25) gives x 128 and y 32, so the index is (32 * 256 + 128) * 4 +
    // 3 = 33283.
    return layout.atlas[(static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.atlasWidth) +
                         static_cast<std::size_t>(x)) *
                            4 +
                        3];
}

}  // namespace

TEST(TextLayout, GlyphsStandOnTheBaselineAtTheirSizeOneQuadEach) {
    // Only visible glyphs get a quad, so two I's make 2 quads of 6 vertices, giving 12.
    const TextLayout layout = LaidOut("I I");  // the space has no quad
    ASSERT_EQ(layout.vertices.size(), 12u);
    const Box first = Extent(layout.vertices, 0, 1);
    const Box second = Extent(layout.vertices, 1, 1);
    // DejaVu Sans: capitals 0.73 em tall, on the baseline; em = 2 units here.
    EXPECT_NEAR(first.bottom, 0.0f, 2.0f / 32);
    // 0.73 em at 2 units per em is 1.46 units of height.
    EXPECT_NEAR(first.top - first.bottom, 0.73f * 2, 0.1f);
    // Exact equality: both glyphs stand on the same baseline, so their quads share the bottom
    // edge.
    EXPECT_EQ(second.bottom, first.bottom);
    // "I " advances about 0.61 em: 0.295 for the I, 0.318 for the space.
    EXPECT_NEAR(second.left - first.left, 0.61f * 2, 0.1f);
    // Text lies flat in the z = 0 plane, facing +z with +y as its up direction.
    for (const ShapeVertex& v : layout.vertices) {
        EXPECT_EQ(v.position.z, 0.0f);
        EXPECT_EQ(v.normal, vec3(0, 0, 1));
        EXPECT_EQ(v.binormal, vec3(0, 1, 0));
    }
}

TEST(TextLayout, LinesAreAlignedAgainstZeroAndStackedDownwards) {
    const std::string text = "Wide line\nI";
    const Box left = Extent(LaidOut(text, TextAlign::Left).vertices, 0, 8);
    const Box centre = Extent(LaidOut(text, TextAlign::Centre).vertices, 0, 8);
    const Box right = Extent(LaidOut(text, TextAlign::Right).vertices, 0, 8);
    const float pixel = 2.0f / 32;
    // Left alignment starts the line at x = 0 and right alignment ends it there; centring makes
    // left + right about 0. Three pixels of slack allow for the glyphs' side bearings.
    EXPECT_NEAR(left.left, 0.0f, 3 * pixel);
    EXPECT_NEAR(right.right, 0.0f, 3 * pixel);
    EXPECT_NEAR(centre.left + centre.right, 0.0f, 3 * pixel);
    // The line keeps its width whatever the alignment, so only its offset changes.
    EXPECT_NEAR(left.right - left.left, right.right - right.left, pixel / 2);

    // The second line's I, one line spacing (1.16 em in DejaVu Sans) lower.
    const TextLayout two = LaidOut(text);
    const Box firstLine = Extent(two.vertices, 0, 1);  // the W
    const Box secondLine = Extent(two.vertices, 8, 1);
    // 1.16 em is 2.32 units between the two baselines.
    EXPECT_NEAR(firstLine.bottom - secondLine.bottom, 1.16f * 2, 0.05f);
    // The second line is centred on its own width, not on the first line's.
    const Box centred = Extent(LaidOut(text, TextAlign::Centre).vertices, 8, 1);
    EXPECT_NEAR(centred.left + centred.right, 0.0f, 3 * pixel);
}

// The four I's must share one atlas rectangle, and the final loop compares bytes 0 to 2 of each
// texel with bytes 1 to 3. That overlapping memcmp holds only when all four bytes of the texel are
// equal.
TEST(TextLayout, EachGlyphIsDrawnOnceInTheAtlasWithSpaceAroundIt) {
    const TextLayout layout = LaidOut("IIII", TextAlign::Left, 64);
    ASSERT_EQ(layout.vertices.size(), 24u);
    // Every vertex of quads 1 to 3 has the same texture coordinate as the matching vertex of quad
    // 0, so the glyph is stored in the atlas once.
    for (std::size_t q = 1; q < 4; ++q)
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_EQ(layout.vertices[q * 6 + k].texCoord, layout.vertices[k].texCoord);
    // Solid in the middle of its rectangle, empty just outside it.
    const vec2 low = layout.vertices[0].texCoord;   // lower left corner
    const vec2 high = layout.vertices[2].texCoord;  // upper right
    // Coverage runs from 0 to 255; the middle of the I's rectangle must be nearly full.
    EXPECT_GT(AtlasAt(layout, vec2((low.x + high.x) / 2, (low.y + high.y) / 2)), 200);
    // One texel in u; the probes below sit just outside the rectangle's left and right edges, on
    // the row through its middle.
    const float texel = 1.0f / static_cast<float>(layout.atlasWidth);
    EXPECT_EQ(AtlasAt(layout, vec2(low.x - texel, (low.y + high.y) / 2)), 0);
    EXPECT_EQ(AtlasAt(layout, vec2(high.x + texel / 2, (low.y + high.y) / 2)), 0);
    // Every channel holds the coverage.
    for (std::size_t i = 0; i < static_cast<std::size_t>(layout.atlasWidth * layout.atlasHeight); ++i)
        ASSERT_TRUE(std::memcmp(&layout.atlas[i * 4], &layout.atlas[i * 4 + 1], 3) == 0) << i;
}

TEST(TextLayout, TheSameTextGivesTheSameBytes) {
    // The text mixes multi-byte characters and a long dash with ASCII, so the comparison covers
    // more than one-byte glyphs.
    const TextLayout a = LaidOut("Déjà vu — 0123");
    const TextLayout b = LaidOut("Déjà vu — 0123");
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    // The two layouts are compared as raw bytes, both the vertices and the whole atlas, so any
    // variation between runs fails.
    EXPECT_EQ(std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(ShapeVertex)), 0);
    ASSERT_EQ(a.atlasWidth * a.atlasHeight, b.atlasWidth * b.atlasHeight);
    EXPECT_EQ(std::memcmp(a.atlas.get(), b.atlas.get(), static_cast<std::size_t>(a.atlasWidth * a.atlasHeight) * 4), 0);
}

// The count is of code points, not bytes: this eleven-byte string counts 5.
TEST(TextLayout, StrayBytesDrawAsReplacementsAndControlCharactersAreSkipped) {
    EXPECT_EQ(CountCodePoints("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF"), 5u);
    // The tab and the carriage return are skipped and get no quad, so only the I's 6 vertices
    // remain.
    EXPECT_EQ(LaidOut("\tI\r").vertices.size(), 6u);
    const TextLayout stray = LaidOut("\xFF");
    const TextLayout replacement = LaidOut("\xEF\xBF\xBD");
    ASSERT_EQ(stray.vertices.size(), 6u);
    // The stray byte lays out exactly like the three-byte replacement sequence, with the same
    // vertex bytes.
    EXPECT_EQ(std::memcmp(stray.vertices.data(), replacement.vertices.data(), 6 * sizeof(ShapeVertex)), 0);
}

TEST(TextLayout, AFontThatCannotBeReadOrAnAtlasTooLargeGivesNothing) {
    TextLayout layout;
    // The font is read before anything is laid out, so a missing file ends the call with
    // FontUnreadable.
    EXPECT_EQ(LayOutText({"I", "/nonexistent/font.ttf", 32, 1.0f, TextAlign::Left, {}}, 4096, layout),
              TextProblem::FontUnreadable);
    // A failed layout leaves the output layout empty.
    EXPECT_TRUE(layout.vertices.empty());
    // Ten capitals at pixel size 256 cannot be packed into an atlas no larger than 512.
    EXPECT_EQ(LayOutText({"ABCDEFGHIJ", DefaultFontPath, 256, 1.0f, TextAlign::Left, {}}, 512, layout),
              TextProblem::AtlasTooLarge);
    EXPECT_TRUE(layout.vertices.empty());
    // The same failure also leaves the atlas unallocated.
    EXPECT_EQ(layout.atlas, nullptr);
    // Every glyph of the font at the largest size: refused once the drawn
    // glyphs could no longer fit, long before all are drawn.
    std::string everything;
    for (char32_t c = 0x21; c < 0x3000; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            AppendUtf8(everything, c);
    EXPECT_EQ(LayOutText({everything, DefaultFontPath, 256, 1.0f, TextAlign::Left, {}}, 4096, layout),
              TextProblem::AtlasTooLarge);
}

namespace {

// The vertex stub passes the texture coordinate through and multiplies the position, as a row
// vector, by gTransformation.
const char* const TextVertex = ":name \"text vertex\"\n"
                               ":input vec3 aPosition\n"
                               ":input vec2 aTexCoord\n"
                               ":output vec2 vUV\n"
                               ":global mat4 gTransformation\n"
                               "SHADER {\n"
                               "  vUV = aTexCoord;\n"
                               "  gl_Position = vec4(aPosition, 1.0) * gTransformation;\n"
                               "}\n";
// The atlas's alpha is copied into red, green and blue with full opacity, so covered texels draw
// white and empty ones black; that is what Find looks for below.
const char* const TextFragment = ":name \"text\"\n"
                                 ":param sampler2D atlas\n"
                                 ":input vec2 vUV\n"
                                 ":output vec4 fragColor\n"
                                 "SHADER {\n"
                                 "  fragColor = vec4(texture(atlas, vUV).aaa, 1.0);\n"
                                 "}\n";

using TextGLTest = RenderGLTest;

}  // namespace

// The text node serves both as the drawable's mesh and as the source the atlas node reads. The
// atlas node is then bound to the fragment stub's sampler parameter, and pass, material and
// drawable complete the chain.
TEST_F(TextGLTest, TheTextDrawsWithItsAtlasAndChangesWhenSetAgain) {
    TextMeshNode text;
    // Pixel size 64 with an em of 40 units, centred on x = 0.
    ASSERT_EQ(text.SetText({"I", DefaultFontPath, 64, 40.0f, TextAlign::Centre, {}}, 4096), TextProblem::None);
    TextAtlasNode atlas;
    atlas.GetTextSlot().Connect(&text);
    std::unique_ptr<StubNode> vertex = MakeStub(TextVertex);
    std::unique_ptr<StubNode> fragment = MakeStub(TextFragment);
    // The slot exists only because the fragment stub's metadata declares a sampler2D parameter
    // named atlas.
    ASSERT_NE(fragment->GetParamSlot("atlas"), nullptr);
    ASSERT_TRUE(fragment->GetParamSlot("atlas")->Connect(&atlas));
    Pass pass;
    pass.GetVertexShaderSlot().Connect(vertex.get());
    pass.GetFragmentShaderSlot().Connect(fragment.get());
    Material material;
    material.GetSolidPassSlot().Connect(&pass);
    Drawable drawable;
    drawable.GetMeshSlot().Connect(&text);
    drawable.GetMaterialSlot().Connect(&material);

    RenderWithDefaultCamera({&drawable});
    // An I of 40 units at distance 50, about 6 x 45 pixels: a white bar
    // standing on the middle.
    const Coverage one = Find(Rgb{255, 255, 255});
    EXPECT_GT(one.count, 150);
    EXPECT_NEAR(one.x, Width / 2.0, 2.0);
    // The bar stands on the baseline at the centre, so its centroid lies about half its 45-pixel
    // height off the middle row.
    EXPECT_NEAR(one.y, Height / 2.0 + 23, 4.0);

    ASSERT_EQ(text.SetText({"II", DefaultFontPath, 64, 40.0f, TextAlign::Centre, {}}, 4096), TextProblem::None);
    // The target is cleared so the first frame's white pixels do not count toward the second.
    ClearTarget();
    RenderWithDefaultCamera({&drawable});
    // Two I's must cover well over the one's count, more than 1.5 times it.
    EXPECT_GT(Find(Rgb{255, 255, 255}).count, one.count * 3 / 2);

    // Once the text is disconnected, the atlas node has no texture to offer.
    atlas.GetTextSlot().Connect(nullptr);
    EXPECT_EQ(atlas.GetValue(), nullptr);
}
