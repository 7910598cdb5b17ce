#pragma once
// A signed-distance-field font atlas drawn with FreeType at build time, and
// text laid out as textured quads on it.
//
// Every channel of a texel holds the distance to the glyph outline: 0.5 on the
// outline, rising inside, falling outside over `spread` pixels, so shaders can
// draw sharp edges, outlines and glows at any size.
//
// What this does NOT do: kerning, shaping, or characters outside the set it
// was built with (they are skipped when laying out).

#include <map>
#include <string>
#include <vector>

#include "tools/author/Image.h"
#include "tools/author/MeshBuilder.h"

namespace author {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas rectangle, v up
    float left = 0, bottom = 0;            // quad offset from the pen, in ems
    float width = 0, height = 0;           // quad size, in ems
    float advance = 0;                     // in ems
};

class FontAtlas {
public:
    // Empty (Valid() false) when the font cannot be read.
    FontAtlas(const std::string& fontPath, const std::string& characters, int pixelSize, int spread, int atlasSize);

    bool Valid() const { return valid; }
    const Image& Texture() const { return image; }
    const Glyph* Find(char c) const;

private:
    bool valid = false;
    Image image;
    std::map<char, Glyph> glyphs;
};

struct TextLine {
    std::string text;
    float height;    // em size in world units
    float baseline;  // y of the baseline
};

// Quads centred on x = 0, one per visible character, in a mesh with all four
// attributes: aTexCoord = atlas position; aNormal = (quad centre x, quad
// centre y, position of the character along its line 0..1); aBinormal =
// (group, character index in the line, line index).
Mesh LayoutText(const FontAtlas& font, const std::vector<TextLine>& lines, float group);

// Width in world units of a line laid out at the given em size.
float TextWidth(const FontAtlas& font, const std::string& text, float height);

}  // namespace author
