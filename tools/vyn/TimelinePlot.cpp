/*
 * Draws a timeline into an RGB picture held in memory and hands it to WritePicture. WhatFits first
 * decides how many parts and lanes fit under the height budget, which fixes the canvas size.
 * PlotTimeline then draws the title, a grid from GridStep, the section lines, and for each drawn
 * part a band and one lane per track. Each lane samples its TrackCurve once per pixel column and
 * scales all components to one shared range. All drawing goes through Canvas::Fill, which clips to
 * the picture; Canvas::Text turns stb_easy_font's quads into Fill calls.
 */
#include "tools/vyn/TimelinePlot.h"

#include "base/Utf8.h"
#include "player/TrackCurve.h"
#include "tools/vyn/PictureFile.h"
#include "tools/vyn/VynMessages.h"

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
// Parts take these colours in turn by index, so the eighth part reuses the first colour.
const Colour PartColours[] = {{255, 170, 60},  {90, 220, 210}, {240, 90, 150}, {160, 130, 255},
                              {130, 220, 110}, {255, 120, 90}, {110, 170, 255}};

constexpr int Width = 1600;     // pixels
constexpr int Margin = 10;      // pixels, left and right
constexpr int Top = 68;         // pixels above the first part
constexpr int BandHeight = 18;  // pixels, a part's window band
constexpr int LaneHeight = 56;  // pixels, a track's lane
constexpr int PartGap = 8;      // pixels between parts
// The budget of a stranger's timeline: 1600 x 16384 pixels is 79 MB of
// picture; parts and lanes beyond it are not drawn.
constexpr int MaxHeight = 16384;  // pixels
// Names are cut to what fits across the picture.
constexpr std::size_t MaxTextBytes = 240;
// Grid lines at a round number of seconds, at most this many.
constexpr int MaxGridLines = 24;

class Canvas {
public:
    // Three bytes per pixel, rows top first, with no padding between rows; a 1600 x 138 picture
    // holds 662,400 bytes.
    Canvas(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3) {
        Fill(0, 0, w, h, Background);
    }

    // The rectangle is half-open, [x0, x1) by [y0, y1), and is clipped to the canvas, so callers
    // may pass coordinates outside it.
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
        std::string copy = Printable(Shortened(text, MaxTextBytes));
        // The buffer is sized generously for the text, since stb_easy_font_print only writes what
        // fits in the size it is given.
        std::vector<char> buffer(copy.size() * 1024 + 1024);  // bytes; a glyph takes up to 16 quads
        unsigned char colour[4] = {c.r, c.g, c.b, 255};
        // The return value is the number of quads written, four vertices each, laid out as Vertex
        // below describes.
        const int quads = stb_easy_font_print(0.0f, 0.0f, copy.data(), colour, buffer.data(), int(buffer.size()));
        struct Vertex {
            float x, y, z;
            unsigned char colour[4];
        };
        const auto* vertices = reinterpret_cast<const Vertex*>(buffer.data());
        for (int q = 0; q < quads; ++q) {
            // Vertices 0 and 2 of a quad are opposite corners, so each quad becomes one filled
            // rectangle.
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
    // Four significant digits in the shortest form: 112.0f gives "112" and 0.12345f gives
    // "0.1235".
    const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 4);
    return std::string(text, result.ptr);
}

// The colour of a vector's component c (1 to 3): lighter, then darker.
Colour Shade(Colour colour, int c) {
    const auto Mix = [c](unsigned char v) {
        // Component 1 goes halfway to white, 2 halves each channel and 3 goes halfway to mid grey;
        // for (255, 170, 60), component 1 gives (255, 212, 157) and component 2 gives (127, 85,
        // 30).
        return static_cast<unsigned char>(c == 1 ? (v + 255) / 2 : c == 2 ? v / 2 : (v + 128) / 2);
    };
    return Colour{Mix(colour.r), Mix(colour.g), Mix(colour.b)};
}

// A part with two tracks takes 18 + 2 * 56 + 8 = 138 pixels.
int PartHeight(const TimelineRow& row) { return BandHeight + LaneHeight * int(row.tracks.size()) + PartGap; }

// Seconds between grid lines: 1, 2 or 5 times a power of ten, the smallest
// that keeps the lines within MaxGridLines (10 for the show's 112 s).
double GridStep(double length) {
    // For a 300 s show, steps of 1, 2 and 5 give 300, 150 and 60 lines, and 10 still gives 30, so
    // 20 is chosen, giving 15 lines.
    for (double scale = 1.0;; scale *= 10.0)
        for (double step : {1.0, 2.0, 5.0})
            if (length / (step * scale) <= MaxGridLines)
                return step * scale;
}

// How many parts, and tracks of the last of them, fit in MaxHeight.
struct Drawn {
    std::size_t parts = 0;
    std::size_t lastTracks = 0;
    int height = Top + Margin;  // pixels
    bool all = true;
};

// Parts are taken in order while they fit whole. The first part that does not fit keeps as many
// lanes as the remaining room allows; for example, at a height of 16300 it gets (16384 - 16300 -
// 18 - 8) / 56 = 1 lane. Nothing after it is drawn.
Drawn WhatFits(const Timeline& timeline) {
    Drawn drawn;
    for (const TimelineRow& row : timeline.parts) {
        if (drawn.height + PartHeight(row) <= MaxHeight) {
            drawn.height += PartHeight(row);
            drawn.lastTracks = row.tracks.size();
            ++drawn.parts;
            continue;
        }
        // A negative room means not even the band and gap fit, and that part is left out.
        const int room = (MaxHeight - drawn.height - BandHeight - PartGap) / LaneHeight;
        if (room >= 0) {
            drawn.lastTracks = static_cast<std::size_t>(room);
            drawn.height += BandHeight + LaneHeight * room + PartGap;
            ++drawn.parts;
        }
        drawn.all = false;
        break;
    }
    return drawn;
}

}  // namespace

bool PlotTimeline(const Timeline& timeline, const std::string& path) {
    const Drawn drawn = WhatFits(timeline);
    if (!drawn.all)
        Log(VynMessages::PlotCut, static_cast<int>(drawn.parts), static_cast<int>(timeline.parts.size()), MaxHeight);
    const int height = drawn.height;
    Canvas canvas(Width, height);
    const float length = timeline.length;
    // Maps a show time, clamped to [0, length], to a pixel column between the margins; for a 112 s
    // show, t = 56 gives 10 + 790 = 800.
    const auto X = [&](float t) {
        return Margin + int(std::lround(std::clamp(t, 0.0f, length) / length * float(Width - 2 * Margin)));
    };

    canvas.Text(Margin, 8, Number(length) + " s, soundtrack " + timeline.soundtrack, Ink, 2);
    const double step = GridStep(length);
    // Lines fall at 0, step, 2 * step and so on, up to and including the show's length.
    for (int line = 0; line * step <= length; ++line) {
        const auto s = static_cast<float>(line * step);
        canvas.Fill(X(s), 36, X(s) + 1, height, Grid);
        canvas.Text(X(s) + 2, 30, Number(s), Dim);
    }
    for (const TimelineSection& section : timeline.sections) {
        canvas.Fill(X(section.start), 44, X(section.start) + 2, height, SectionLine);
        canvas.Text(X(section.start) + 4, 48, section.name + " " + Number(section.start), SectionLine);
    }

    int y = Top;
    for (std::size_t p = 0; p < drawn.parts; ++p) {
        const TimelineRow& row = timeline.parts[p];
        // Only the last drawn part can be cut short; every earlier one has all its lanes drawn.
        const std::size_t lanes = p + 1 < drawn.parts ? row.tracks.size() : drawn.lastTracks;
        const Colour colour = PartColours[p % std::size(PartColours)];
        // The window is clipped to the show, so a window that starts before 0 or ends after the
        // length is drawn only inside the picture.
        const float start = std::max(row.window.x, 0.0f);
        const float end = std::min(row.window.y, length);
        // The band uses the part's colour at a third of its brightness, leaving the name in full
        // colour readable over it.
        canvas.Fill(X(start), y, X(end), y + BandHeight - 4,
                    Colour{static_cast<unsigned char>(colour.r / 3), static_cast<unsigned char>(colour.g / 3),
                           static_cast<unsigned char>(colour.b / 3)});
        canvas.Text(X(start) + 4, y + 3, row.name + (row.clearDepth ? "  (clears depth)" : ""), colour);
        y += BandHeight;
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            const TimelineTrack& track = row.tracks[lane];
            canvas.Fill(Margin, y + 2, Width - Margin, y + LaneHeight - 2, Lane);
            const int x0 = std::clamp(X(start), Margin, Width - Margin - 1);
            // x1 is at least x0 + 1, so even an empty or reversed window samples one column.
            const int x1 = std::clamp(X(end), x0 + 1, Width - Margin);
            // Built once; its cursor makes each next column O(1). A vector's
            // numbers are drawn one over the other, each a shade of the part's
            // colour.
            TrackCurve curve(track);
            const int width = curve.Width();
            std::vector<float> values;
            // Values are stored component by component: component c's samples start at c * (x1 -
            // x0), and the drawing loop below reads them that way.
            for (int c = 0; c < width; ++c)
                for (int x = x0; x < x1; ++x) {
                    // Each column is turned back into show time and evaluated relative to the
                    // window's start, with the window's length as the span.
                    const float t = float(x - Margin) / float(Width - 2 * Margin) * length;
                    values.push_back(curve.Evaluate(t - row.window.x, row.window.y - row.window.x, c));
                }
            // Minimum and maximum are taken over every component together, so all of a vector's
            // curves share one vertical scale.
            const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
            const float low = *lo;
            const float range = *hi - *lo;
            const int top = y + 16;
            const int bottom = y + LaneHeight - 6;
            // The lowest value sits at the lane's bottom; a flat curve (range 0) is drawn across
            // the middle of the lane.
            const auto Y = [&](float v) {
                return range > 0.0f ? bottom - int(std::lround((v - low) / range * float(bottom - top)))
                                    : (top + bottom) / 2;
            };
            const std::size_t columns = static_cast<std::size_t>(x1 - x0);
            for (int c = 0; c < width; ++c) {
                const Colour shade = c == 0 ? colour : Shade(colour, c);
                const float* column = values.data() + columns * static_cast<std::size_t>(c);
                // Starting from the first column's own value makes the first stroke a short tick
                // rather than a jump.
                int previous = Y(column[0]);
                for (std::size_t i = 0; i < columns; ++i) {
                    const int now = Y(column[i]);
                    const int x = x0 + int(i);
                    // Each column's vertical stroke runs from the previous column's value to this
                    // one's, one pixel beyond each end, so steep steps stay joined.
                    canvas.Fill(x, std::min(previous, now) - 1, x + 1, std::max(previous, now) + 1, shade);
                    previous = now;
                }
                // The keys on it, where the segments of each kind begin.
                for (const TimelineKey& key : track.keys) {
                    // Key times count from the window's start; keys outside the drawn part of the
                    // window are skipped.
                    const float show = row.window.x + key.time;
                    if (show < start || show > end)
                        continue;
                    const int kx = X(show);
                    // c is limited to the track's last component when asking a key for its value.
                    const int ky = Y(key.Component(std::min(c, track.width - 1)));
                    canvas.Fill(kx - 2, ky - 2, kx + 3, ky + 3, Ink);
                }
            }
            // The label's range is the shared minimum and maximum that the lane's scale uses.
            canvas.Text(Margin + 4, y + 5, track.Label() + "   " + Number(*lo) + " .. " + Number(*hi), Ink);
            y += LaneHeight;
        }
        y += PartGap;
    }
    return WritePicture(path, canvas.width, canvas.height, canvas.rgb);
}
