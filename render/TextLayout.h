#pragma once
// Text laid out with FreeType: the glyphs a UTF-8 text needs, drawn once each
// into an atlas texture, and one quad per visible glyph placing them, for the
// "Text" and "Text Atlas" nodes.
//
// The quads lie in the XY plane (z = 0) facing +Z, one em `height` world
// units tall; the first line's baseline is y = 0 and each line feed moves the
// next line down by the font's line spacing. Lines stand against x = 0 as
// aligned: starting there (left), centred on it, or ending there (right).
// aTexCoord is the glyph's place in the atlas; aNormal (0, 0, 1) and
// aBinormal (0, 1, 0), as for every flat shape (MeshShapes.h).
//
// The atlas holds each glyph's coverage (0 outside, 255 inside, antialiased
// between) in all four channels, with empty pixels around each glyph so that
// filtering never reaches a neighbour.
//
// Kerning comes from the font's kerning table when it has one.
//
// What this does NOT do: shaping (ligatures, right-to-left text, combining
// marks), wrapping, or fallback fonts (a character the font lacks draws as
// its missing-glyph box). Control characters other than the line feed are
// skipped; bytes that are not UTF-8 draw as U+FFFD.

#include "render/MeshShapes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class TextAlign { Left, Centre, Right };

struct TextSpec {
    std::string text;      // UTF-8
    std::string fontPath;  // a TrueType or OpenType file, for messages and when fontBytes is empty
    int pixelSize = 32;    // pixels of one em in the atlas
    float height = 1.0f;   // world units of one em
    TextAlign align = TextAlign::Left;
    std::string fontBytes;  // the whole font file when read already (a document's reference)
};

struct TextLayout {
    int atlasWidth = 0;                      // pixels; 0 when no glyph has pixels
    int atlasHeight = 0;                     // pixels
    std::unique_ptr<unsigned char[]> atlas;  // width x height x 4 bytes, B, G, R, A, rows from the bottom up
    std::vector<ShapeVertex> vertices;       // six per visible glyph
};

// Why a text could not be laid out.
enum class TextProblem { None, FontUnreadable, AtlasTooLarge };

// Lays the text out; on a problem the layout is empty.
TextProblem LayOutText(const TextSpec& spec, int largestAtlas, TextLayout& layout);

// The characters of a UTF-8 text, a byte that is not UTF-8 counting as one:
// the layout has at most this many quads.
std::size_t CountCodePoints(std::string_view text);

// The font used when a document names none: DejaVu Sans, where the build
// found it (render/CMakeLists.txt).
inline constexpr const char* DefaultFontPath = VYN_TEXT_FONT;
