#pragma once
// The show, described once: its length and soundtrack, the times where the
// pictures and the music change, and the parts in the order the player
// creates them, each with its document, its window and the tracks it writes.
// From this the author program writes the timeline file (timeline.json), the
// soundtrack's sections follow it, and the stubs' times are filled in from it
// (StubTimes), so retiming a scene is an edit here and a rebuild.
//
// Times are show seconds; part windows are [start, end); track keys are in
// the part's local time (show time - start).

#include <string>
#include <vector>

#include "tools/author/StubSource.h"

namespace author::show {

constexpr double kLength = 112.0;
inline constexpr const char* kSoundtrackFile = "013b.mp3";
inline constexpr const char* kTimelineFile = "timeline.json";

// The music's grid: 160 beats per minute, four beats a bar.
constexpr double kBeat = 0.375;
constexpr double kBar = 4 * kBeat;

// Where the pictures change; each section restarts the music's bar grid.
constexpr double kDrop = 13.1;        // the build-up ends, quibo arrives
constexpr double kFractal = 60.0;     // the Julia set
constexpr double kSpheres = 72.0;     // the spheres, a harder groove
constexpr double kGreetings = 84.0;   // the tunnel and the greetings
constexpr double kClosing = 107.624;  // the last chord and the closing scene

struct Section {
    const char* name;
    double start;  // seconds
};
inline constexpr Section kSections[] = {
    {"drop", kDrop}, {"fractal", kFractal}, {"spheres", kSpheres}, {"greetings", kGreetings}, {"closing", kClosing},
};

// The closing picture fades to black over [kPictureFadeStart, kPictureFadeEnd];
// the music holds its last chord until kMusicFadeStart and is silent by
// kMusicFadeEnd.
constexpr double kPictureFadeStart = 110.3;
constexpr double kPictureFadeEnd = 111.7;
constexpr double kMusicFadeStart = 110.0;
constexpr double kMusicFadeEnd = 111.8;

// quibo's instance count rises from 0 at kQuiboAppears to full at the drop
// and falls from kQuiboLeaves; its stubs grow and collapse it around these.
constexpr double kQuiboAppears = 13.0;
constexpr double kQuiboLeaves = 47.1;

struct Key {
    float time;  // local seconds
    float value;
    bool linear = false;  // the segment from this key on is a straight line
};

// What a track writes: `value` names a value slot of `node` (a stub's
// parameter, a drawable's or camera's slot), with ".x", ".y" or ".z" for one
// component of a vec3; empty for the float node itself. Either keys, or a
// ramp that runs from rampFrom at the window's start to rampTo at its end.
struct Track {
    std::string node;
    std::string value;
    std::vector<Key> keys;
    bool ramp = false;
    float rampFrom = 0.0f;
    float rampTo = 0.0f;
};

struct Part {
    std::string name;
    std::string document;  // file name in the data folder
    float start = 0.0f;    // the window, show seconds
    float end = 0.0f;
    std::string sharesWindowOf;  // another part's name: one window for both
    bool clearDepth = false;     // clears depth (keeping colour) before drawing
    std::vector<Track> tracks;
};

// In creation order, which is also drawing order within a frame.
std::vector<Part> Parts();

// The timeline file's text: JSON with one key per line, so that it diffs
// like source.
std::string TimelineJson();

// The values the stubs' placeholders name: the sections, kBeat as "beat",
// kBar as "bar", the fades as "fadeStart"/"fadeEnd", quibo's "quiboAppears"
// and "quiboLeaves".
const StubValues& StubTimes();

}  // namespace author::show
