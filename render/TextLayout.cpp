#include "render/TextLayout.h"

#include "base/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr int Gap = 2;  // empty pixels on every side of a glyph in the atlas

// Decodes one character from the front of text, removing it.
char32_t NextCodePoint(std::string_view& text) {
    const int length = Utf8SequenceLength(text);
    if (length == 0) {
        text.remove_prefix(1);
        return Replacement;
    }
    const auto byte = [&](int i) { return static_cast<unsigned char>(text[static_cast<std::size_t>(i)]); };
    char32_t c = length == 1   ? byte(0)
                 : length == 2 ? byte(0) & 0x1Fu
                 : length == 3 ? byte(0) & 0x0Fu
                               : byte(0) & 0x07u;
    for (int i = 1; i < length; ++i)
        c = (c << 6) | (byte(i) & 0x3Fu);
    text.remove_prefix(static_cast<std::size_t>(length));
    return c;
}

// Owns FreeType's library and one face.
class Face {
public:
    // bytes, when not empty, must outlive the face.
    Face(const std::string& path, const std::string& bytes) {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return;
        }
        const FT_Error error = bytes.empty()
                                   ? FT_New_Face(library, path.c_str(), 0, &face)
                                   : FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                                        static_cast<FT_Long>(bytes.size()), 0, &face);
        if (error != 0)
            face = nullptr;
    }
    ~Face() {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    FT_Face Get() const { return face; }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// A glyph as drawn at the text's size.
struct Glyph {
    int left = 0, top = 0;  // bitmap's offset from the pen, pixels (top: up from the baseline)
    int width = 0, rows = 0;
    long advance = 0;                     // 26.6 fixed point
    std::vector<unsigned char> coverage;  // rows x width, top row first
    int atlasX = 0, atlasY = 0;           // place in the atlas, from its top left
};

// One glyph's place on a line, in pixels from the line's start and its baseline.
struct Placed {
    FT_UInt index;
    long penX;  // 26.6 fixed point
    int line;
};

// Packs the glyphs with pixels into rows of an atlas width wide; the height
// it needs.
int PackRows(std::vector<Glyph*>& glyphs, int width) {
    int x = 0, y = 0, rowHeight = 0;
    for (Glyph* g : glyphs) {
        const int w = g->width + 2 * Gap, h = g->rows + 2 * Gap;
        if (x + w > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        if (w > width)
            return -1;
        g->atlasX = x + Gap;
        g->atlasY = y + Gap;
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    return y + rowHeight;
}

}  // namespace

std::size_t CountCodePoints(std::string_view text) {
    std::size_t count = 0;
    while (!text.empty()) {
        NextCodePoint(text);
        ++count;
    }
    return count;
}

TextProblem LayOutText(const TextSpec& spec, int largestAtlas, TextLayout& layout) {
    layout = TextLayout{};
    Face face(spec.fontPath, spec.fontBytes);
    if (face.Get() == nullptr || FT_Set_Pixel_Sizes(face.Get(), 0, static_cast<FT_UInt>(spec.pixelSize)) != 0)
        return TextProblem::FontUnreadable;
    FT_Face f = face.Get();

    // Each glyph drawn once, kept by its index in the font. Drawing stops
    // as soon as the glyphs could not fit the largest atlas, so a long text
    // of large glyphs costs no more than that atlas.
    std::map<FT_UInt, Glyph> glyphs;
    const std::int64_t room = std::int64_t{largestAtlas} * largestAtlas;
    std::int64_t area = 0;
    std::vector<Placed> placed;
    std::vector<long> lineEnds{0};  // 26.6, each line's advance
    long pen = 0;
    FT_UInt previous = 0;
    std::string_view text = spec.text;
    while (!text.empty()) {
        const char32_t c = NextCodePoint(text);
        if (c == U'\n') {
            lineEnds.back() = pen;
            lineEnds.push_back(0);
            pen = 0;
            previous = 0;
            continue;
        }
        if (c < 0x20 || c == 0x7F)
            continue;
        const FT_UInt index = FT_Get_Char_Index(f, c);
        if (previous != 0 && FT_HAS_KERNING(f)) {
            FT_Vector kerning{};
            if (FT_Get_Kerning(f, previous, index, FT_KERNING_DEFAULT, &kerning) == 0)
                pen += kerning.x;
        }
        auto [it, fresh] = glyphs.try_emplace(index);
        if (fresh && FT_Load_Glyph(f, index, FT_LOAD_RENDER) == 0) {
            const FT_GlyphSlot slot = f->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            Glyph& g = it->second;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.advance = slot->advance.x;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                g.width = static_cast<int>(bitmap.width);
                g.rows = static_cast<int>(bitmap.rows);
                g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
                for (int r = 0; r < g.rows; ++r)
                    std::memcpy(g.coverage.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(g.width),
                                bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch,
                                static_cast<std::size_t>(g.width));
                area += std::int64_t{g.width + 2 * Gap} * (g.rows + 2 * Gap);
                if (area > room)
                    return TextProblem::AtlasTooLarge;
            }
        }
        placed.push_back({index, pen, static_cast<int>(lineEnds.size()) - 1});
        pen += it->second.advance;
        previous = index;
    }
    lineEnds.back() = pen;

    // The atlas: the narrowest power of two from 64 up whose rows hold every
    // glyph no taller than it is wide; tallest glyphs first, then by index,
    // so the packing depends on the glyphs alone.
    std::vector<Glyph*> drawn;
    for (auto& [index, g] : glyphs)
        if (g.width > 0 && g.rows > 0)
            drawn.push_back(&g);
    std::stable_sort(drawn.begin(), drawn.end(), [](const Glyph* a, const Glyph* b) { return a->rows > b->rows; });
    if (!drawn.empty()) {
        int width = 64;
        int height = PackRows(drawn, width);
        while (height < 0 || height > width) {
            width *= 2;
            if (width > largestAtlas)
                return TextProblem::AtlasTooLarge;
            height = PackRows(drawn, width);
        }
        layout.atlasWidth = width;
        layout.atlasHeight = height;
        const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        layout.atlas.reset(new unsigned char[bytes]);
        std::memset(layout.atlas.get(), 0, bytes);
        for (const Glyph* g : drawn)
            for (int r = 0; r < g->rows; ++r)
                for (int x = 0; x < g->width; ++x) {
                    // Rows are stored from the bottom up.
                    const std::size_t row = static_cast<std::size_t>(height - 1 - (g->atlasY + r));
                    unsigned char* pixel =
                        layout.atlas.get() +
                        (row * static_cast<std::size_t>(width) + static_cast<std::size_t>(g->atlasX + x)) * 4;
                    std::memset(pixel, g->coverage[static_cast<std::size_t>(r * g->width + x)], 4);
                }
    }

    // One quad per glyph with pixels, in world units.
    const float scale = spec.height / static_cast<float>(spec.pixelSize);
    const float lineStep = static_cast<float>(f->size->metrics.height) / 64.0f;
    const vec3 normal(0.0f, 0.0f, 1.0f), binormal(0.0f, 1.0f, 0.0f);
    layout.vertices.reserve(placed.size() * 6);
    for (const Placed& p : placed) {
        const Glyph& g = glyphs.at(p.index);
        if (g.width == 0 || g.rows == 0)
            continue;
        const float lineWidth = static_cast<float>(lineEnds[static_cast<std::size_t>(p.line)]) / 64.0f;
        const float start = spec.align == TextAlign::Left     ? 0.0f
                            : spec.align == TextAlign::Centre ? -lineWidth / 2.0f
                                                              : -lineWidth;
        const float x0 = (start + static_cast<float>(p.penX) / 64.0f + static_cast<float>(g.left)) * scale;
        const float x1 = x0 + static_cast<float>(g.width) * scale;
        const float y1 = (static_cast<float>(g.top) - lineStep * static_cast<float>(p.line)) * scale;
        const float y0 = y1 - static_cast<float>(g.rows) * scale;
        const float u0 = static_cast<float>(g.atlasX) / static_cast<float>(layout.atlasWidth);
        const float u1 = static_cast<float>(g.atlasX + g.width) / static_cast<float>(layout.atlasWidth);
        const float v1 = 1.0f - static_cast<float>(g.atlasY) / static_cast<float>(layout.atlasHeight);
        const float v0 = 1.0f - static_cast<float>(g.atlasY + g.rows) / static_cast<float>(layout.atlasHeight);
        const ShapeVertex a{vec3(x0, y0, 0.0f), vec2(u0, v0), normal, binormal};
        const ShapeVertex b{vec3(x1, y0, 0.0f), vec2(u1, v0), normal, binormal};
        const ShapeVertex c{vec3(x1, y1, 0.0f), vec2(u1, v1), normal, binormal};
        const ShapeVertex d{vec3(x0, y1, 0.0f), vec2(u0, v1), normal, binormal};
        layout.vertices.insert(layout.vertices.end(), {a, b, c, a, c, d});
    }
    return TextProblem::None;
}
