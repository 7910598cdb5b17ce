#pragma once
// The show as data: the timeline file ("timeline.json" in the data folder)
// names the soundtrack, the show's length, the section times and the parts in
// their creation order, each with its document, its window and the tracks it
// writes. The player, `vyn` and the author program's soundtrack all follow it.
//
//   {"version": 1, "soundtrack": "013b.mp3", "length": 112,
//    "bpm": 125, "rowsPerBeat": 4,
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
// A key may set "interpolation" (Interpolation.h) for the segment after it;
// "hermite" when it does not, and "linear": true is the older way to say
// "linear". A vec3 or vec4 value ("Tint.w" one component, "Tint" the whole
// vector) is keyed with arrays: {"time": 2, "value": [1, 0.5, 0, 1]}, every
// key of the track with as many numbers as the vector has.
//
// Musical time: with "bpm" (beats a minute) and "rowsPerBeat" (4 when not
// given), the show has rows, as a tracker's pattern does: row = show seconds
// x bpm / 60 x rowsPerBeat. A key may then be placed by "row" or "beat" (a
// show row or beat, fractions allowed) instead of "time"; it is read into
// the part's local time, and written back as it was placed.
//
// Errors: a file that cannot be read or whose shape is wrong (bad JSON, a
// missing or mistyped field, a key given twice in one object, an unknown
// version, a window naming no earlier part, two parts of one name, a
// document that names no file, a show longer than a day) is rejected with
// one level-2 line. Unknown keys get a warning naming where they are. A
// window that is empty or ends before it starts, or keys out of time order,
// make only that part unusable (TimelineRowProblem); the part is left out
// when the show is built. A UTF-8 byte-order mark at the start is skipped.
//
// The file comes from anyone: it is read only when it is a regular file of at
// most MaxFileBytes, and what it asks for is budgeted (TimelineBudget). Rows,
// sections, tracks and keys beyond their budget are left out, each kind of
// cut with one warning.
//
// What this does NOT do: read the documents (Demoparts does), or keep the
// file's text.

#include "base/Math.h"
#include "player/Interpolation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How a key was placed in the file, and so how it is written back.
enum class KeyPlace : std::uint8_t { Time, Row, Beat };

struct TimelineKey {
    float time = 0.0f;  // local seconds
    float value = 0.0f;  // a float's value, or the first component of a vector's
    std::array<float, 3> more{};  // the other components of a vec3 or vec4 value
    Interpolation interpolation = Interpolation::Hermite;  // of the segment from this key on
    KeyPlace place = KeyPlace::Time;
    double at = 0.0;  // the show row or beat the file gave, when placed so

    // Component i (0 to 3) of the value.
    float Component(int i) const { return i == 0 ? value : more[static_cast<std::size_t>(i - 1)]; }
    void SetComponent(int i, float v) { (i == 0 ? value : more[static_cast<std::size_t>(i - 1)]) = v; }
};

struct TimelineTrack {
    std::string node;
    std::string value;  // empty: the node itself
    int width = 1;      // numbers in each key's value: 1, or 3 or 4 for a whole vector
    std::vector<TimelineKey> keys;
    bool ramp = false;  // runs from rampFrom to rampTo across the window instead
    float rampFrom = 0.0f;
    float rampTo = 0.0f;

    // "kamera Orientation.x", for messages and tables.
    std::string Label() const;
};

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

// What a timeline may ask for. A show of 7 parts needs a fraction of it; a
// stranger's file cannot make a program load or draw without end.
namespace TimelineBudget {
constexpr std::int64_t MaxFileBytes = 4 << 20;  // bytes of the file
constexpr float MaxLength = 86400.0f;           // seconds: a day
constexpr std::size_t MaxParts = 256;           // rows read, the first ones
constexpr std::size_t MaxSections = 256;
constexpr std::size_t MaxTracks = 256;   // a part
constexpr std::size_t MaxKeys = 100000;  // a part, over all its tracks
constexpr int MaxDocumentCopies = 4;     // loads of a document some other row loaded too (Demoparts.h)
}  // namespace TimelineBudget

struct Timeline {
    static constexpr int Version = 1;  // the version this program reads
    static constexpr float DefaultRowsPerBeat = 4.0f;
    static constexpr float MaxBpm = 10000.0f;
    static constexpr float MaxRowsPerBeat = 256.0f;

    std::string soundtrack;  // file name, relative to the timeline's folder
    float length = 0.0f;     // seconds; the show ends at the first frame past it
    float bpm = 0.0f;        // beats a minute, (0, MaxBpm]; 0 when the file gives none
    float rowsPerBeat = DefaultRowsPerBeat;  // (0, MaxRowsPerBeat]
    std::vector<TimelineSection> sections;
    std::vector<TimelineRow> parts;

    bool HasBeat() const { return bpm > 0.0f; }
    // Rows a second; 0 without a beat.
    double RowsPerSecond() const { return static_cast<double>(bpm) / 60.0 * rowsPerBeat; }

    // The row whose document has this file name, or null.
    const TimelineRow* FindByDocument(const std::string& fileName) const;
};

// The file the player reads from its data folder.
inline constexpr const char* TimelineFileName = "timeline.json";

// A file the timeline names (its soundtrack), as bytes: relative names are
// taken from the timeline's folder, an absolute name stands on its own, as
// for documents (JoinPath).
std::string TimelineFilePath(const std::string& dataDirectory, const std::string& fileName);

// Parses a timeline's text. `name` names it in messages (a path).
std::optional<Timeline> ParseTimeline(const char* text, const std::string& name);

// Reads and parses the file; a missing file gets one error line.
std::optional<Timeline> ReadTimeline(const std::wstring& path);

// Every file a show made from the timeline at dataDirectory reads: the
// timeline itself, its rows' documents and its soundtrack, as paths from the
// working directory. No output of the same run may be one of them.
std::vector<std::string> TimelineInputs(const Timeline& timeline, const std::string& dataDirectory);

// Why a row cannot be shown, empty when it can: a window that is empty or
// ends before it starts, or a track whose keys go back in time.
std::string TimelineRowProblem(const TimelineRow& row);
