#include "tools/vyn/TimelinePlot.h"

#include "tools/vyn/PngFile.h"

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

struct Colour {
    unsigned char r, g, b;
};

const Colour Background{16, 16, 24};
const Colour Lane{26, 26, 40};
const Colour Grid{48, 48, 64};
const Colour SectionLine{150, 60, 110};
const Colour Ink{210, 210, 224};
const Colour Dim{130, 130, 150};
const Colour PartColours[] = {{255, 170, 60},  {90, 220, 210}, {240, 90, 150}, {160, 130, 255},
                              {130, 220, 110}, {255, 120, 90}, {110, 170, 255}};

constexpr int Width = 1600;     // pixels
constexpr int Margin = 10;      // pixels, left and right
constexpr int Top = 68;         // pixels above the first part
constexpr int BandHeight = 18;  // pixels, a part's window band
constexpr int LaneHeight = 56;  // pixels, a track's lane
constexpr int PartGap = 8;      // pixels between parts

class Canvas {
public:
    Canvas(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3) {
        Fill(0, 0, w, h, Background);
    }

    void Fill(int x0, int y0, int x1, int y1, Colour c) {
        x0 = std::clamp(x0, 0, width);
        x1 = std::clamp(x1, 0, width);
        y0 = std::clamp(y0, 0, height);
        y1 = std::clamp(y1, 0, height);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
    }

    // stb_easy_font's glyphs are about 7 pixels high at scale 1.
    void Text(int x, int y, const std::string& text, Colour c, int scale = 1) {
        std::vector<char> buffer(text.size() * 1024 + 1024);  // bytes; a glyph takes up to 16 quads
        std::string copy = text;
        unsigned char colour[4] = {c.r, c.g, c.b, 255};
        const int quads = stb_easy_font_print(0.0f, 0.0f, copy.data(), colour, buffer.data(), int(buffer.size()));
        struct Vertex {
            float x, y, z;
            unsigned char colour[4];
        };
        const auto* vertices = reinterpret_cast<const Vertex*>(buffer.data());
        for (int q = 0; q < quads; ++q) {
            const Vertex& a = vertices[q * 4];
            const Vertex& b = vertices[q * 4 + 2];
            const auto At = [scale](float v) { return int(std::lround(v * float(scale))); };
            Fill(x + At(a.x), y + At(a.y), x + At(b.x), y + At(b.y), c);
        }
    }

    int width, height;
    std::vector<unsigned char> rgb;
};

std::string Number(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 4);
    return std::string(text, result.ptr);
}

int PartHeight(const TimelineRow& row) { return BandHeight + LaneHeight * int(row.tracks.size()) + PartGap; }

}  // namespace

bool PlotTimeline(const Timeline& timeline, const std::string& path) {
    int height = Top + Margin;
    for (const TimelineRow& row : timeline.parts)
        height += PartHeight(row);
    Canvas canvas(Width, height);
    const float length = timeline.length;
    const auto X = [&](float t) { return Margin + int(std::lround(t / length * float(Width - 2 * Margin))); };

    canvas.Text(Margin, 8, Number(length) + " s, soundtrack " + timeline.soundtrack, Ink, 2);
    for (int s = 0; s <= int(length); s += 10) {
        canvas.Fill(X(float(s)), 36, X(float(s)) + 1, height, Grid);
        canvas.Text(X(float(s)) + 2, 30, std::to_string(s), Dim);
    }
    for (const TimelineSection& section : timeline.sections) {
        canvas.Fill(X(section.start), 44, X(section.start) + 2, height, SectionLine);
        canvas.Text(X(section.start) + 4, 48, section.name + " " + Number(section.start), SectionLine);
    }

    int y = Top;
    for (std::size_t p = 0; p < timeline.parts.size(); ++p) {
        const TimelineRow& row = timeline.parts[p];
        const Colour colour = PartColours[p % std::size(PartColours)];
        const float start = std::max(row.window.x, 0.0f);
        const float end = std::min(row.window.y, length);
        canvas.Fill(X(start), y, X(end), y + BandHeight - 4,
                    Colour{static_cast<unsigned char>(colour.r / 3), static_cast<unsigned char>(colour.g / 3),
                           static_cast<unsigned char>(colour.b / 3)});
        canvas.Text(X(start) + 4, y + 3, row.name + (row.clearDepth ? "  (clears depth)" : ""), colour);
        y += BandHeight;
        for (const TimelineTrack& track : row.tracks) {
            canvas.Fill(Margin, y + 2, Width - Margin, y + LaneHeight - 2, Lane);
            const int x0 = X(start);
            const int x1 = std::max(X(end), x0 + 1);
            std::vector<float> values;
            for (int x = x0; x < x1; ++x) {
                const float t = float(x - Margin) / float(Width - 2 * Margin) * length;
                values.push_back(track.Evaluate(t - row.window.x, row.window.y - row.window.x));
            }
            const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
            const float low = *lo;
            const float range = *hi - *lo;
            const int top = y + 16;
            const int bottom = y + LaneHeight - 6;
            const auto Y = [&](float v) {
                return range > 0.0f ? bottom - int(std::lround((v - low) / range * float(bottom - top)))
                                    : (top + bottom) / 2;
            };
            int previous = Y(values.front());
            for (std::size_t i = 0; i < values.size(); ++i) {
                const int now = Y(values[i]);
                const int x = x0 + int(i);
                canvas.Fill(x, std::min(previous, now) - 1, x + 1, std::max(previous, now) + 1, colour);
                previous = now;
            }
            canvas.Text(Margin + 4, y + 5, track.Label() + "   " + Number(*lo) + " .. " + Number(*hi), Ink);
            y += LaneHeight;
        }
        y += PartGap;
    }
    return WritePngRGB(path, canvas.width, canvas.height, canvas.rgb);
}
