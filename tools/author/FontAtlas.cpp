/*
 * Builds a signed-distance font atlas with FreeType and lays out text as quads on it. The
 * constructor renders each requested character at four times the target size and runs a separable
 * exact distance transform on it, once to the nearest inside pixel and once to the nearest outside
 * pixel. It averages the two distances down into atlas texels and stores each glyph's atlas
 * rectangle and em-based metrics in a map keyed by char. Find reads that map, TextWidth sums
 * advances, and LayoutText uses that width to centre each line before emitting two triangles per
 * glyph that has a visible bitmap.
 */
#include "tools/author/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace author {

namespace {

// One-dimensional squared distance transform (Felzenszwalb and Huttenlocher).
void DistanceTransform1D(const std::vector<float>& f, std::vector<float>& d, int n) {
    // v holds the indices of the parabolas on the lower envelope, and z holds the boundaries
    // between them, so z needs one more entry than v. For example, f = [0, 1e20, 1e20] ends with v
    // = [0, 2], and the second pass gives d = [0, 1, 4].
    std::vector<int> v(size_t(n), 0);
    std::vector<float> z(size_t(n) + 1, 0);
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<float>::infinity();
    z[1] = std::numeric_limits<float>::infinity();
    for (int q = 1; q < n; ++q) {
        float s;
        for (;;) {
            // s is where the parabola rooted at q crosses the one rooted at v[k]. The denominator
            // is always positive because v[k] < q.
            s = ((f[size_t(q)] + float(q * q)) - (f[size_t(v[size_t(k)])] + float(v[size_t(k)] * v[size_t(k)]))) /
                float(2 * q - 2 * v[size_t(k)]);
            // If the crossing lies right of z[k], v[k] stays visible. Otherwise it is popped, but
            // the first envelope entry is never popped.
            if (s > z[size_t(k)] || k == 0)
                break;
            --k;
        }
        if (s <= z[size_t(k)])
            s = z[size_t(k)];
        ++k;
        v[size_t(k)] = q;
        z[size_t(k)] = s;
        z[size_t(k) + 1] = std::numeric_limits<float>::infinity();
    }
    // z increases along the envelope, so k only moves forward while q sweeps left to right.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[size_t(k) + 1] < float(q))
            ++k;
        const float dq = float(q - v[size_t(k)]);
        // The result is the squared offset to the owning root plus that root's own value.
        d[size_t(q)] = dq * dq + f[size_t(v[size_t(k)])];
    }
}

// Squared distance from every pixel to the nearest pixel where `feature` is set.
std::vector<float> SquaredDistance(const std::vector<bool>& feature, int w, int h) {
    // 1e20 marks pixels with no feature yet. If none is set, the values stay near 1e20.
    const float inf = 1e20f;
    std::vector<float> grid(size_t(w) * size_t(h));
    for (size_t i = 0; i < grid.size(); ++i)
        grid[i] = feature[i] ? 0.0f : inf;
    // f and d are sized for the longer side so the column and row passes can share them.
    const int n = std::max(w, h);
    std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n));
    // Columns first, then rows. Squared Euclidean distance splits per axis, so the two 1D passes
    // give the exact 2D result.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            f[size_t(y)] = grid[size_t(y * w + x)];
        DistanceTransform1D(f, d, h);
        for (int y = 0; y < h; ++y)
            grid[size_t(y * w + x)] = d[size_t(y)];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            f[size_t(x)] = grid[size_t(y * w + x)];
        DistanceTransform1D(f, d, w);
        for (int x = 0; x < w; ++x)
            grid[size_t(y * w + x)] = d[size_t(x)];
    }
    return grid;
}

}  // namespace

FontAtlas::FontAtlas(const std::string& fontPath, const std::string& characters, int pixelSize, int spread,
                     int atlasSize)
    : image(atlasSize, atlasSize) {
    FT_Library library;
    // On a FreeType failure, valid stays false and the image stays all zero.
    if (FT_Init_FreeType(&library))
        return;
    FT_Face face;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        return;
    }
    // Outlines are rendered at kOversample times the atlas size and their
    // distances averaged down, so edges stay smooth when text is magnified.
    constexpr int kOversample = 4;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize * kOversample));
    const float em = float(pixelSize);
    // Starting at 1 and stepping w + 1 leaves a one-texel gap around every cell and along the
    // atlas border.
    int penX = 1, penY = 1, rowHeight = 0;  // top-down placement in the atlas
    bool fits = true;
    for (char c : characters) {
        // Characters that fail to load get no map entry, so Find returns null for them.
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(c)), FT_LOAD_RENDER))
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        Glyph g;
        // FreeType gives the advance in 26.6 fixed point. For example, 2560 / 64 = 40 high-res
        // pixels, / 4 = 10 atlas pixels, and / 32 px per em = 0.3125 em.
        g.advance = float(slot->advance.x) / 64.0f / float(kOversample) / em;
        // Blank glyphs such as a space keep only their advance. Their width stays 0, so LayoutText
        // moves the pen without drawing a quad.
        if (bm.width == 0 || bm.rows == 0) {
            glyphs[c] = g;
            continue;
        }
        // Low-resolution cell: the bitmap rounded up to whole cells, plus the spread.
        const int cellsW = (int(bm.width) + kOversample - 1) / kOversample;
        const int cellsH = (int(bm.rows) + kOversample - 1) / kOversample;
        const int w = cellsW + 2 * spread, h = cellsH + 2 * spread;
        if (penX + w + 1 > atlasSize) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        // The first glyph that does not fit stops the loop. Later characters get no entries, and
        // valid ends false.
        if (penY + h + 1 > atlasSize) {
            fits = false;
            break;
        }
        // The bitmap sits pad high-res pixels in from the top left. Rounding up to whole cells
        // leaves any extra rows and columns at the right and bottom.
        const int hw = w * kOversample, hh = h * kOversample, pad = spread * kOversample;
        // outside starts true so the padding counts as outside the glyph.
        std::vector<bool> inside(size_t(hw) * size_t(hh), false), outside(size_t(hw) * size_t(hh), true);
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned col = 0; col < bm.width; ++col) {
                // pitch is the byte stride of a bitmap row, and coverage of 128 or more counts as
                // inside.
                const bool in = bm.buffer[int(r) * bm.pitch + int(col)] >= 128;
                const size_t i = size_t((int(r) + pad) * hw + int(col) + pad);
                inside[i] = in;
                outside[i] = !in;
            }
        const std::vector<float> toInside = SquaredDistance(inside, hw, hh);
        const std::vector<float> toOutside = SquaredDistance(outside, hw, hh);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int sy = 0; sy < kOversample; ++sy)
                    for (int sx = 0; sx < kOversample; ++sx) {
                        const size_t i = size_t((y * kOversample + sy) * hw + x * kOversample + sx);
                        // The sum is positive inside the outline and negative outside, measured in
                        // high-res pixels.
                        sum += std::sqrt(toOutside[i]) - std::sqrt(toInside[i]);
                    }
                // Dividing by 16 averages the 4x4 samples, and dividing by another 4 converts
                // high-res pixels to atlas texels.
                const float dist = sum / float(kOversample * kOversample * kOversample);
                // The range ±spread texels maps to 0..1. With spread 4, a distance of 2 gives 0.75
                // and -4 gives 0.
                const float v = std::clamp(0.5f + dist / float(2 * spread), 0.0f, 1.0f);
                // The atlas is built top-down; the texture stores the bottom row first.
                image.Set(penX + x, atlasSize - 1 - (penY + y), v, v, v, v);
            }
        g.u0 = float(penX) / float(atlasSize);
        g.u1 = float(penX + w) / float(atlasSize);
        // v is flipped because the image stores its bottom row first.
        g.v1 = 1.0f - float(penY) / float(atlasSize);
        g.v0 = 1.0f - float(penY + h) / float(atlasSize);
        // The offset is converted from high-res to atlas pixels, pulled left by the padding, then
        // expressed in ems.
        g.left = (float(slot->bitmap_left) / float(kOversample) - float(spread)) / em;
        // The bitmap's top edge lies cellsH * 4 high-res pixels above the cell's bottom edge,
        // which gives the quad's bottom before padding.
        g.bottom = (float(slot->bitmap_top - cellsH * kOversample) / float(kOversample) - float(spread)) / em;
        g.width = float(w) / em;
        g.height = float(h) / em;
        glyphs[c] = g;
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // valid is true only if every loaded glyph was placed.
    valid = fits;
}

const Glyph* FontAtlas::Find(char c) const {
    const auto it = glyphs.find(c);
    return it == glyphs.end() ? nullptr : &it->second;
}

// Characters missing from the atlas add nothing.
float TextWidth(const FontAtlas& font, const std::string& text, float height) {
    float w = 0;
    for (char c : text)
        if (const Glyph* g = font.Find(c))
            w += g->advance;
    return w * height;
}

Mesh LayoutText(const FontAtlas& font, const std::vector<TextLine>& lines, float group) {
    Mesh m;
    m.mask = kPosition | kTexCoord | kNormal | kBinormal;
    for (size_t line = 0; line < lines.size(); ++line) {
        const TextLine& tl = lines[line];
        const float width = TextWidth(font, tl.text, tl.height);
        // The pen starts at minus half the width, so each line is centred on x = 0.
        float pen = -width * 0.5f;
        // index also counts blank glyphs, so it matches the position among the characters found in
        // the atlas.
        int index = 0;
        for (char c : tl.text) {
            const Glyph* g = font.Find(c);
            if (!g)
                continue;
            if (g->width > 0) {
                const float x0 = pen + g->left * tl.height, x1 = x0 + g->width * tl.height;
                const float y0 = tl.baseline + g->bottom * tl.height, y1 = y0 + g->height * tl.height;
                const vec3 centre((x0 + x1) * 0.5f, (y0 + y1) * 0.5f,
                                  width > 0 ? ((x0 + x1) * 0.5f + width * 0.5f) / width : 0.5f);
                const vec3 info(group, float(index), float(line));
                auto corner = [&](float x, float y, float u, float v) {
                    Vertex vx;
                    vx.position = vec3(x, y, 0);
                    vx.texCoord = vec2(u, v);
                    vx.normal = centre;
                    vx.binormal = info;
                    return vx;
                };
                const Vertex a = corner(x0, y0, g->u0, g->v0), b = corner(x1, y0, g->u1, g->v0);
                const Vertex c2 = corner(x1, y1, g->u1, g->v1), d = corner(x0, y1, g->u0, g->v1);
                m.AddTriangle(a, b, c2);
                m.AddTriangle(a, c2, d);
            }
            pen += g->advance * tl.height;
            ++index;
        }
    }
    return m;
}

}  // namespace author
