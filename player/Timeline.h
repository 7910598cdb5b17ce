#pragma once
// The show as data: the timeline file ("timeline.json" in the data folder)
// names the soundtrack, the show's length, the section times and the parts in
// their creation order, each with its document, its window and the tracks it
// writes. The player, `vyn` and the author program's soundtrack all follow it.
//
//   {"version": 1, "soundtrack": "013b.mp3", "length": 112,
//    "sections": [{"name": "drop", "start": 13.1}, ...],
//    "parts": [{"name": "quibo", "document": "quibo.vyn", "window": [0, 60],
//               "tracks": [{"node": "quibo", "value": "Instances", "keys": [
//                            {"time": 13, "value": 0, "linear": true}, ...]}]},
//              {"name": "greetings2", "document": "greetings2.vyn",
//               "window": "greetings-hatter", "clear": "depth",
//               "tracks": [{"node": "ido", "ramp": [0, 16]}]}, ...]}
//
// A window is [start, end) in show seconds, or the name of an earlier part
// whose window this part shares (one window object for both). "clear":
// "depth" clears depth, keeping the colour of the parts drawn before it in the
// same frame. A track writes a float: a value slot of a node ("Instances", a
// stub's parameter "Ratio"), one component of a vec3 slot ("Move.y"), or,
// without "value", the float node itself. Its keys are in the part's local
// time (show time - window start); "ramp": [a, b] instead runs from a at the
// window's start to b at its end.
//
// Errors: a file that cannot be read or whose shape is wrong (bad JSON, a
// missing or mistyped field, an unknown version, a window naming no earlier
// part, two parts of one name) is rejected with one level-2 line. Unknown
// keys get a warning naming where they are. A window that ends before it
// starts or keys out of time order make only that part unusable
// (TimelineRowProblem); the part is left out when the show is built.
//
// What this does NOT do: read the documents (Demoparts does), or keep the
// file's text.

#include "base/Math.h"

#include <optional>
#include <string>
#include <vector>

struct TimelineKey {
    float time = 0.0f;  // local seconds
    float value = 0.0f;
    bool linear = false;  // the segment from this key on is a straight line
};

struct TimelineTrack {
    std::string node;
    std::string value;  // empty: the node itself
    std::vector<TimelineKey> keys;
    bool ramp = false;  // runs from rampFrom to rampTo across the window instead
    float rampFrom = 0.0f;
    float rampTo = 0.0f;

    // "kamera Orientation.x", for messages and tables.
    std::string Label() const;
    // The value at a local time, for tools; a part evaluates its own bound
    // copy every frame (TrackWriter), which allocates nothing.
    float Evaluate(float localTime, float windowLength) const;
};

// A ramp's value: from at local time 0, to at windowLength.
float RampValue(float from, float to, float localTime, float windowLength);

struct TimelineSection {
    std::string name;
    float start = 0.0f;  // show seconds
};

struct TimelineRow {
    std::string name;
    std::string document;     // file name, relative to the timeline's folder
    vec2 window{0.0f, 0.0f};  // [start, end) show seconds; a shared window's value
    int sharesWindowOf = -1;  // index of the earlier row whose window this is
    bool clearDepth = false;
    std::vector<TimelineTrack> tracks;
};

struct Timeline {
    static constexpr int Version = 1;  // the version this program reads

    std::string soundtrack;  // file name, relative to the timeline's folder
    float length = 0.0f;     // seconds; the show ends at the first frame past it
    std::vector<TimelineSection> sections;
    std::vector<TimelineRow> parts;

    // The row whose document has this file name, or null.
    const TimelineRow* FindByDocument(const std::string& fileName) const;
};

// The file the player reads from its data folder.
inline constexpr const char* TimelineFileName = "timeline.json";

// Parses a timeline's text. `name` names it in messages (a path).
std::optional<Timeline> ParseTimeline(const char* text, const std::string& name);

// Reads and parses the file; a missing file gets one error line.
std::optional<Timeline> ReadTimeline(const std::wstring& path);

// Why a row cannot be shown, empty when it can: a window that ends before it
// starts, or a track whose keys go back in time.
std::string TimelineRowProblem(const TimelineRow& row);
