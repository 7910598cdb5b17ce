// The timeline file's loader on small texts: what it reads, what it rejects
// with one error line, what it warns about, and which rows cannot be shown.

#include "player/Timeline.h"
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "player/PlayerMessages.h"
#include "player/TrackCurve.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Shared fixture with three parts. Part "intro" owns the window [-2, 20) and has one keyed track
// and one ramp track. The unnamed overlay borrows intro's window by name and clears depth. Part
// "again" borrows overlay's window. Intro's keys mix a default key with a "linear": true key, so
// each key's own flag can be checked.
const char* const Fixture = R"({
  "version": 1, "soundtrack": "song.mp3", "length": 30,
  "sections": [{"name": "drop", "start": 4}, {"name": "end", "start": 20}],
  "parts": [
    {"name": "intro", "document": "intro.vyn", "window": [-2, 20], "tracks": [
      {"node": "cam", "value": "Orientation.x", "keys": [
        {"time": 0, "value": 1}, {"time": 4, "value": 3, "linear": true}, {"time": 8, "value": 5}]},
      {"node": "count", "ramp": [0, 11]}]},
    {"document": "overlay.vyn", "window": "intro", "clear": "depth"},
    {"name": "again", "document": "x.vyn", "window": "overlay"}
  ]})";

// The one line that a text which is not a usable timeline gets.
std::string Rejection(const std::string& text) {
    // The capture only sees lines logged while it lives, so the counts below cover this one parse.
    LogCapture log;
    // Each expectation streams the text, so a failing case shows which input it came from.
    EXPECT_FALSE(ParseTimeline(text.c_str(), "t.json").has_value()) << text;
    EXPECT_EQ(log.Count(LogError), 1) << text;
    EXPECT_EQ(log.Lines().size(), 1u) << text;
    // A captured line carries a prefix that ends in "]: ". The message after it is returned, so
    // cases compare only the wording that the loader chose.
    const std::string line = log.Lines().empty() ? "" : log.Lines().front().utf8;
    return line.substr(line.find("]: ") + 3);
}

// A fixture part (or the whole text when `part` is empty) put in a file.
std::string WithPart(const std::string& part) {
    // The minimal valid timeline is version 1 with a soundtrack and a length of 10. Each rejection
    // case can then differ only in what its "parts" array holds.
    return R"({"version": 1, "soundtrack": "s.mp3", "length": 10, "parts": [)" + part + "]}";
}

}  // namespace

TEST(TimelineFile, ReadsPartsWindowsAndTracksInOrder) {
    LogCapture log;
    // The second argument is the name used inside messages, as in "Timeline t.json ...". It is not
    // read from disk.
    const std::optional<Timeline> timeline = ParseTimeline(Fixture, "t.json");
    ASSERT_TRUE(timeline.has_value());
    // A clean parse logs nothing, not even a warning.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(timeline->soundtrack, "song.mp3");
    EXPECT_EQ(timeline->length, 30.0f);
    ASSERT_EQ(timeline->sections.size(), 2u);
    EXPECT_EQ(timeline->sections[1].name, "end");
    EXPECT_EQ(timeline->sections[1].start, 20.0f);

    ASSERT_EQ(timeline->parts.size(), 3u);
    const TimelineRow& intro = timeline->parts[0];
    EXPECT_EQ(intro.name, "intro");
    EXPECT_EQ(intro.window.x, -2.0f);
    EXPECT_EQ(intro.window.y, 20.0f);
    // -1 marks a part that owns its window rather than borrowing another's.
    EXPECT_EQ(intro.sharesWindowOf, -1);
    EXPECT_FALSE(intro.clearDepth);
    ASSERT_EQ(intro.tracks.size(), 2u);
    // Label joins the node and value names with a space. A track with no value is labelled by its
    // node alone, as the "track 1 (n)" messages show.
    EXPECT_EQ(intro.tracks[0].Label(), "cam Orientation.x");
    ASSERT_EQ(intro.tracks[0].keys.size(), 3u);
    EXPECT_EQ(intro.tracks[0].keys[1].time, 4.0f);
    EXPECT_EQ(intro.tracks[0].keys[1].interpolation, Interpolation::Linear);
    EXPECT_EQ(intro.tracks[0].keys[2].interpolation, Interpolation::Hermite);  // a flag is what the file says, not inherited
    // A "ramp": [0, 11] pair marks the track as a ramp, and rampTo keeps the second number.
    EXPECT_TRUE(intro.tracks[1].ramp);
    EXPECT_EQ(intro.tracks[1].rampTo, 11.0f);

    // A part without a name takes its document's; a window may be another
    // part's, and a chain of shared windows ends at the one that owns it.
    EXPECT_EQ(timeline->parts[1].name, "overlay");
    // The overlay names "intro" as its window, which is part index 0.
    EXPECT_EQ(timeline->parts[1].sharesWindowOf, 0);
    EXPECT_TRUE(timeline->parts[1].clearDepth);
    // A borrowed window takes the owner's bounds, so the overlay's window also ends at 20.
    EXPECT_EQ(timeline->parts[1].window.y, 20.0f);
    // "again" names "overlay", which itself borrows from intro. The stored index is the end of the
    // chain, 0, not overlay's 1.
    EXPECT_EQ(timeline->parts[2].sharesWindowOf, 0);
    // FindByDocument returns a pointer into parts, so it is compared by address. An unknown
    // document gives nullptr.
    EXPECT_EQ(timeline->FindByDocument("x.vyn"), &timeline->parts[2]);
    EXPECT_EQ(timeline->FindByDocument("y.vyn"), nullptr);
}

TEST(TimelineFile, TracksEvaluateAsThePlayerDoes) {
    const std::optional<Timeline> timeline = ParseTimeline(Fixture, "t.json");
    ASSERT_TRUE(timeline.has_value());
    // Evaluate takes a local time and the part's window length, 20 - (-2) = 22. The ramp below
    // shows the length's use.
    TrackCurve keys(timeline->parts[0].tracks[0]);
    EXPECT_EQ(keys.Evaluate(-1.0f, 22.0f), 1.0f);  // before the first key
    // The linear flag on the key at 4 governs the segment that starts there. At 6, halfway from 3
    // to 5, the value is 4.
    EXPECT_EQ(keys.Evaluate(6.0f, 22.0f), 4.0f);   // straight from (4, 3) to (8, 5)
    // After the last key the curve holds its value, 5.
    EXPECT_EQ(keys.Evaluate(9.0f, 22.0f), 5.0f);
    TrackCurve ramp(timeline->parts[0].tracks[1]);
    EXPECT_EQ(ramp.Evaluate(0.0f, 22.0f), 0.0f);
    // The ramp runs from 0 at local 0 to 11 at the window length 22. At local 11 it is halfway, so
    // 11 * 11 / 22 = 5.5.
    EXPECT_EQ(ramp.Evaluate(11.0f, 22.0f), 5.5f);
    // The result is compared exactly to this float expression, so RampValue must round the same
    // way as to * local / length for these inputs.
    EXPECT_EQ(RampValue(0.0f, 16.0f, 11.812f, 23.624f), 11.812f * 16.0f / 23.624f);
}

// A key's interpolation, a whole vector keyed as one track, and keys placed
// by show rows and beats (120 bpm, 4 rows a beat: 8 rows a second) into the
// local time of a part that starts at 2 s.
TEST(TimelineFile, ReadsInterpolationsVectorsRowsAndBeats) {
    LogCapture log;
    const std::optional<Timeline> timeline = ParseTimeline(R"({
      "version": 1, "soundtrack": "s.mp3", "length": 30, "bpm": 120, "rowsPerBeat": 4,
      "parts": [{"name": "p", "document": "p.vyn", "window": [2, 20], "tracks": [
        {"node": "n", "keys": [{"row": 16, "value": 1, "interpolation": "step"},
                               {"beat": 6, "value": 2, "linear": true},
                               {"time": 3, "value": 3, "interpolation": "monotone"},
                               {"row": 44.5, "value": 4, "linear": false, "interpolation": "ramp"}]},
        {"node": "m", "value": "Tint", "keys": [{"time": 0, "value": [1, 0.5, 0, 1], "interpolation": "smooth"},
                                                {"time": 2, "value": [0, 1, 1, 0.5], "interpolation": "linear"},
                                                {"time": 4, "value": [0, 0, 0, 0]}]}]}]})",
                                                           "t.json");
    ASSERT_TRUE(timeline.has_value());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(timeline->bpm, 120.0f);
    // 120 bpm is 2 beats a second, and 4 rows a beat makes 8 rows a second.
    EXPECT_EQ(timeline->RowsPerSecond(), 8.0);
    const TimelineTrack& n = timeline->parts[0].tracks[0];
    EXPECT_EQ(n.width, 1);
    const KeyPlace places[] = {KeyPlace::Row, KeyPlace::Beat, KeyPlace::Time, KeyPlace::Row};
    // Each show time has the part's start of 2 s taken off. Row 16 gives 2 - 2 = 0, beat 6 gives 3
    // - 2 = 1, and row 44.5 gives 5.5625 - 2 = 3.5625. A "time" key is already local, so 3 stays
    // 3.
    const float times[] = {0.0f, 1.0f, 3.0f, 44.5f / 8.0f - 2.0f};  // show row 16 is 2 s, beat 6 is 3 s
    // Key 2's "linear": true alone gives Linear. Key 4 pairs "linear": false with "ramp" and is
    // accepted, since only true disagrees with another interpolation.
    const Interpolation kinds[] = {Interpolation::Step, Interpolation::Linear, Interpolation::Monotone,
                                   Interpolation::Ramp};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(n.keys[i].place, places[i]) << i;
        EXPECT_FLOAT_EQ(n.keys[i].time, times[i]) << i;
        EXPECT_EQ(n.keys[i].interpolation, kinds[i]) << i;
    }
    // Besides the converted local time, a key keeps the number as written in its own unit, here
    // 44.5 rows.
    EXPECT_EQ(n.keys[3].at, 44.5);

    const TimelineTrack& tint = timeline->parts[0].tracks[1];
    // Four-number values make the whole track four wide.
    EXPECT_EQ(tint.width, 4);
    // Component(3) reads the fourth number of key 1's value, [0, 1, 1, 0.5].
    EXPECT_EQ(tint.keys[1].Component(3), 0.5f);
    TrackCurve curve(tint);
    ASSERT_EQ(curve.Width(), 4);
    // At local 1, halfway from key 0 at 0 to key 1 at 2, each component lies midway. So (1+0)/2 =
    // 0.5, (0.5+1)/2 = 0.75, (0+1)/2 = 0.5 and (1+0.5)/2 = 0.75.
    const float expected[] = {0.5f, 0.75f, 0.5f, 0.75f};  // halfway from the first key to the second
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(curve.Evaluate(1.0f, 18.0f, c), expected[c]) << c;
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(curve.Evaluate(3.0f, 18.0f, c), tint.keys[1].Component(c) / 2) << c;  // linear to 0
}

TEST(TimelineFile, AJsonErrorIsRejectedWithItsPlaceForAnEditorToo) {
    LogCapture log;
    // The fault is on the second line, after a \r\n break. On that line, `  "parts": [}` puts the
    // stray } at column 13, counting from 1.
    EXPECT_FALSE(ParseTimeline("{\"version\": 1,\r\n  \"parts\": [}", "data/t.json").has_value());
    // The first line is the leveled message. The second gives the place in file:line:column form.
    EXPECT_EQ(log.LevelsAndTexts(),
              (std::vector<std::string>{
                  LeveledLine(PlayerMessages::TimelineNotJson, "data/t.json", "Invalid value.", "line 2, column 13"),
                  "2 data/t.json:2:13: error: Timeline is not JSON: Invalid value."}));
}

// A ramp across the whole float range overflowed to infinity and NaN, and an
// empty window divided by zero.
TEST(TimelineFile, RampsStayFiniteAndOnTheirLine) {
    // Each case gives RampValue's arguments (from, to, local, length) and the value expected.
    struct Case {
        float from, to, local, length, expected;
    };
    // In the first four cases, to - from is 6e38, past the float maximum of about 3.4e38. The
    // expected values, such as 0 at the midpoint and 3e38 + 0.25 * (-6e38) = 1.5e38, therefore
    // need a formula that avoids that difference. The last case is far past the end of a tiny
    // window and is held at FLT_MAX rather than infinity.
    const Case cases[] = {
        {-3e38f, 3e38f, 0.0f, 10.0f, -3e38f},    {-3e38f, 3e38f, 5.0f, 10.0f, 0.0f},
        {-3e38f, 3e38f, 10.0f, 10.0f, 3e38f},    {3e38f, -3e38f, 2.5f, 10.0f, 1.5e38f},
        {1.0f, 2.0f, 0.0f, 0.0f, 1.0f},  // an empty window holds the start
        {-3e38f, 3e38f, 1e30f, 1e-30f, FLT_MAX},
    };
    for (const Case& c : cases) {
        const float value = RampValue(c.from, c.to, c.local, c.length);
        // Finiteness is checked on its own, so an infinite or NaN result is named plainly before
        // the value comparison.
        EXPECT_TRUE(std::isfinite(value)) << c.from << " " << c.to << " " << c.local;
        EXPECT_FLOAT_EQ(value, c.expected) << c.from << " " << c.to << " " << c.local;
    }
}

TEST(TimelineFile, AWrongShapeIsRejectedWithOneLineSayingWhere) {
    // Each case pairs an input text with the one error line it must produce, without the log
    // prefix.
    struct Case {
        std::string text;
        std::string message;
    };
    // A part is named by "name" or else by its document's stem ("a.vyn" gives "a"). Where the
    // document itself is bad, the part is numbered from 1 instead. 1e39 is beyond float range and
    // so not finite, while 2e9 is finite but over the 86400 cap. A key given twice is rejected. A
    // window may name only an earlier part, so neither itself nor a later one. Track and key
    // numbers count from 1.
    const Case cases[] = {
        {"[1]", "Timeline t.json is not a JSON object"},
        {R"({"soundtrack": "s", "length": 1, "parts": []})", "Timeline t.json has no whole-number \"version\""},
        {R"({"version": 2, "soundtrack": "s", "length": 1, "parts": []})",
         "Timeline t.json is version 2; this program reads version 1"},
        {R"({"version": 1, "length": 1, "parts": []})", "Timeline t.json has no \"soundtrack\""},
        {R"({"version": 1, "soundtrack": "s", "length": 0, "parts": []})",
         "Timeline t.json \"length\" must be more than 0 seconds"},
        {R"({"version": 1, "soundtrack": "s", "length": 1e39, "parts": []})",
         "Timeline t.json \"length\" must be a finite number"},
        {R"({"version": 1, "soundtrack": "s", "length": 2e9, "parts": []})",
         "Timeline t.json \"length\" must be at most 86400 seconds (a day)"},
        {R"({"version": 1, "soundtrack": "s", "length": 10, "length": 20, "parts": []})",
         "Timeline t.json \"length\" is given twice"},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1], "window": [2, 3]})"),
         "Timeline t.json part \"a\": \"window\" is given twice"},
        {WithPart(R"({"document": "a/", "window": [0, 1]})"),
         "Timeline t.json part 1: \"document\" must name a file: \"a/\""},
        {WithPart(R"({"document": "..", "window": [0, 1]})"),
         "Timeline t.json part 1: \"document\" must name a file: \"..\""},
        {WithPart(R"({"name": "a", "document": "a.vyn", "window": "a"})"),
         "Timeline t.json part \"a\": \"window\" names no earlier part: \"a\""},
        {R"({"version": 1, "soundtrack": "s", "length": 1, "parts": {}})",
         "Timeline t.json \"parts\" must be an array"},
        {WithPart(R"({"name": "a", "window": [0, 1]})"), "Timeline t.json part 1: has no \"document\""},
        {WithPart(R"({"document": "a.vyn", "window": [0]})"),
         "Timeline t.json part \"a\": \"window\" (or the name of an earlier part) must be a pair [a, b]"},
        {WithPart(R"({"document": "a.vyn", "window": "b"}, {"document": "b.vyn", "window": [0, 1]})"),
         "Timeline t.json part \"a\": \"window\" names no earlier part: \"b\""},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1]}, {"name": "a", "document": "b.vyn", "window": [0, 1]})"),
         "Timeline t.json part \"a\": another part has this name"},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1], "clear": "colour"})"),
         "Timeline t.json part \"a\": \"clear\" can only be \"depth\""},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1], "tracks": [{"node": "n", "ramp": [0, 1], "keys": []}]})"),
         "Timeline t.json part \"a\": track 1 (n): needs either \"keys\" or \"ramp\""},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1], "tracks": [{"node": "n", "value": "V", "keys": []}]})"),
         "Timeline t.json part \"a\": track 1 (n V): \"keys\" must be an array of at least one key"},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1], "tracks": [{"node": "n", "keys": [{"value": 1}]}]})"),
         "Timeline t.json part \"a\": track 1 (n): key 1: has no \"time\""},
        {WithPart(
             R"({"document": "a.vyn", "window": [0, 1], "tracks": [{"node": "n", "keys": [{"time": "0", "value": 1}]}]})"),
         "Timeline t.json part \"a\": track 1 (n): key 1: \"time\" must be a finite number"},
        {WithPart(
             R"({"document": "a.vyn", "window": [0, 1], "tracks": [{"node": "n", "keys": [{"time": 0, "value": 1, "linear": 1}]}]})"),
         "Timeline t.json part \"a\": track 1 (n): key 1: \"linear\" must be true or false"},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1], "tracks": [{"value": "V", "keys": []}]})"),
         "Timeline t.json part \"a\": track 1: has no \"node\""},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1], "tracks": [{"node": "n", "keys": [{"time": 0, "value": 1, "interpolation": "cubic"}]}]})"),
         "Timeline t.json part \"a\": track 1 (n): key 1: \"interpolation\" must be one of \"hermite\", \"linear\", "
         "\"step\", \"smooth\", \"ramp\", \"monotone\""},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1], "tracks": [{"node": "n", "keys": [{"time": 0, "value": 1, "linear": true, "interpolation": "step"}]}]})"),
         "Timeline t.json part \"a\": track 1 (n): key 1: \"linear\": true and \"interpolation\" disagree"},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1], "tracks": [{"node": "n", "keys": [{"row": 4, "value": 1}]}]})"),
         "Timeline t.json part \"a\": track 1 (n): key 1: is placed by \"row\", which needs the timeline's \"bpm\""},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1], "tracks": [{"node": "n", "keys": [{"time": 0, "beat": 4, "value": 1}]}]})"),
         "Timeline t.json part \"a\": track 1 (n): key 1: must give one of \"time\", \"row\" and \"beat\""},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1], "tracks": [{"node": "n", "keys": [{"time": 0, "value": [1, 2]}]}]})"),
         "Timeline t.json part \"a\": track 1 (n): key 1: \"value\" must be a number or an array of 3 or 4 numbers"},
        {WithPart(R"({"document": "a.vyn", "window": [0, 1], "tracks": [{"node": "n", "keys": [{"time": 0, "value": [1, 2, 3]}, {"time": 1, "value": 1}]}]})"),
         "Timeline t.json part \"a\": track 1 (n): key 2: \"value\" has 1 number where the track's first key has 3"},
        {R"({"version": 1, "soundtrack": "s", "length": 1, "rowsPerBeat": 4, "parts": []})",
         "Timeline t.json \"rowsPerBeat\" needs \"bpm\""},
        {R"({"version": 1, "soundtrack": "s", "length": 1, "bpm": 0, "parts": []})",
         "Timeline t.json \"bpm\" must be more than 0 and at most 10000"},
        {R"({"version": 1, "soundtrack": "s", "length": 1, "bpm": 120, "parts": [{"document": "a.vyn", "window": [0, 1], "tracks": [{"node": "n", "keys": [{"row": 1e300, "value": 1}]}]}]})",
         "Timeline t.json part \"a\": track 1 (n): key 1: \"row\" is too far from the part's window"},
    };
    // Rejection also demands exactly one logged line per case. Each rule must stop the parse at
    // its first fault without warnings before it.
    for (const Case& c : cases)
        EXPECT_EQ(Rejection(c.text), c.message);
}

TEST(TimelineFile, UnknownKeysAreWarnedAboutWhereTheyAre) {
    LogCapture log;
    // "windw" and "lineer" are unknown keys. They are only warned about, so the parse still
    // succeeds with the real "window".
    const std::optional<Timeline> timeline =
        ParseTimeline(WithPart(R"({"document": "a.vyn", "windw": 1, "window": [0, 1],
                     "tracks": [{"node": "n", "keys": [{"time": 0, "value": 1, "lineer": true}]}]})")
                          .c_str(),
                      "t.json");
    ASSERT_TRUE(timeline.has_value());
    std::vector<std::string> messages;
    for (const CapturedLine& line : log.Lines()) {
        EXPECT_EQ(line.level, LogWarning);
        // Every line must be a warning. Each one names where the key sits (part, track, key) and
        // suggests the closest known key.
        messages.push_back(line.utf8.substr(line.utf8.find("]: ") + 3));
    }
    // The warnings come in text order: the part's key first, then the key inside its track.
    EXPECT_EQ(messages, (std::vector<std::string>{"t.json: part \"a\": unknown key \"windw\" is ignored; did you mean "
                                                  "\"window\"?",
                                                  "t.json: part \"a\": track 1 (n): key 1: unknown key \"lineer\" is "
                                                  "ignored; did you mean \"linear\"?"}));
}

TEST(TimelineFile, RowsThatCannotBeShownSayWhy) {
    struct Case {
        std::string part;
        std::string problem;  // empty: the row can be shown
    };
    // These rows all parse. TimelineRowProblem judges afterwards whether a row can be shown, so an
    // unshowable row does not stop the file from loading. Windows read as [start, end). Key
    // numbers count from 1, and times are in seconds. Only a key earlier than the one before it is
    // a problem; equal times are not.
    const Case cases[] = {
        {R"({"document": "a.vyn", "window": [5, 2]})", "its window [5, 2) ends before it starts"},
        {R"({"document": "a.vyn", "window": [5, 5]})", "its window [5, 5) is empty"},
        {R"({"document": "a.vyn", "window": [0, 5], "tracks": [{"node": "n", "value": "V", "keys": [
            {"time": 1, "value": 0}, {"time": 3, "value": 0}, {"time": 2.5, "value": 0}]}]})",
         "track \"n V\": key 3 at 2.5 s comes before key 2 at 3 s"},
        // Equal times are allowed: the later key starts the segment.
        {R"({"document": "a.vyn", "window": [0, 5], "tracks": [{"node": "n", "keys": [
            {"time": 1, "value": 0}, {"time": 1, "value": 2}]}]})",
         ""},
    };
    for (const Case& c : cases) {
        // Each row is put alone in a minimal file, so front() below is that row.
        const std::optional<Timeline> timeline = ParseTimeline(WithPart(c.part).c_str(), "t.json");
        ASSERT_TRUE(timeline.has_value()) << c.part;
        EXPECT_EQ(TimelineRowProblem(timeline->parts.front()), c.problem);
    }
}

TEST(TimelineFile, AMissingFileIsOneErrorLine) {
    // Nothing is written into the scratch folder first, so the first read finds no file.
    const ScratchFolder dir("timeline-test");
    LogCapture log;
    // ReadTimeline takes a wide path, while the message is built from the narrow string form.
    EXPECT_FALSE(ReadTimeline((dir / "timeline.json").wstring()).has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogError);
    // The whole line is compared here, prefix included, against what MessageLine builds.
    EXPECT_EQ(log.Lines()[0].utf8,
              MessageLine(PlayerMessages::NoTimelineFile, (dir / "timeline.json").string().c_str()));

    // The same path now holds the fixture. A clean second read shows that the missing file alone
    // caused the error.
    std::ofstream(dir / "timeline.json") << Fixture;
    // Clearing drops the first read's error, so the counts below cover only the second read.
    log.Clear();
    EXPECT_TRUE(ReadTimeline((dir / "timeline.json").wstring()).has_value());
    EXPECT_EQ(log.Count(LogError) + log.Count(LogWarning), 0);
}

// Editors on some systems start a file with a byte-order mark; it was read
// as "Invalid value at line 1, column 1".
TEST(TimelineFile, AByteOrderMarkIsSkipped) {
    LogCapture log;
    // The fixture is prefixed with the bytes in question. It must still give all three parts and
    // log nothing.
    const std::optional<Timeline> timeline = ParseTimeline((std::string("\xEF\xBB\xBF") + Fixture).c_str(), "t.json");
    ASSERT_TRUE(timeline.has_value());
    EXPECT_EQ(timeline->parts.size(), 3u);
    EXPECT_TRUE(log.Lines().empty());
}

// What a stranger's file asks for is cut to the budget, each kind of cut said
// once, and reading a file of a megabyte stays quick: the names of 2,000 rows
// are told apart in one pass, not each against every other.
TEST(TimelineFile, CountsBeyondTheBudgetAreCutWithOneWarningEach) {
    std::string parts;
    // All 2,000 parts share one document but have distinct names p0 to p1999. The "another part
    // has this name" check must pass for all of them without comparing each pair.
    for (int i = 0; i < 2000; ++i)
        parts += std::string(i > 0 ? ", " : "") + R"({"name": "p)" + std::to_string(i) +
                 R"(", "document": "same.vyn", "window": [0, 1]})";
    std::string tracks;
    // One part gets ten tracks more than the budget allows.
    for (std::size_t i = 0; i < TimelineBudget::MaxTracks + 10; ++i)
        tracks += std::string(i > 0 ? ", " : "") + R"({"node": "n", "ramp": [0, 1]})";
    std::string keys;
    // Key times run 0, 1, 2 and so on, five keys more than the budget allows.
    for (std::size_t i = 0; i < TimelineBudget::MaxKeys + 5; ++i)
        keys += std::string(i > 0 ? ", " : "") + R"({"time": )" + std::to_string(i) + R"(, "value": 1})";
    std::string sections;
    // All sections share a name and start, and the loader does not reject that. Only the count is
    // being tested.
    for (std::size_t i = 0; i < TimelineBudget::MaxSections + 1; ++i)
        sections += std::string(i > 0 ? ", " : "") + R"({"name": "s", "start": 1})";
    // The order is sections, then part "many", then part "keyed" with tracks a (too many keys), b
    // (one key) and c (a ramp), then the 2,000 parts. That makes the 2002 parts the warning
    // counts.
    const std::string text = R"({"version": 1, "soundtrack": "s.mp3", "length": 10, "sections": [)" + sections +
                             R"(], "parts": [{"name": "many", "document": "m.vyn", "window": [0, 1], "tracks": [)" +
                             tracks + "]}, " + R"({"name": "keyed", "document": "k.vyn", "window": [0, 1], "tracks": [
                             {"node": "a", "keys": [)" +
                             keys + R"(]}, {"node": "b", "keys": [{"time": 0, "value": 0}]},
                             {"node": "c", "ramp": [0, 1]}]}, )" +
                             parts + "]}";
    // This ensures the text really exceeds a megabyte, so the timing check covers a large input.
    ASSERT_GT(text.size(), 1000000u);

    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    const std::optional<Timeline> timeline = ParseTimeline(text.c_str(), "t.json");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));  // a hang, not a speed
    ASSERT_TRUE(timeline.has_value());
    EXPECT_EQ(timeline->sections.size(), TimelineBudget::MaxSections);
    // Parts beyond the budget are dropped from the end. The kept ones are "many", "keyed" and the
    // first of p0 onward.
    ASSERT_EQ(timeline->parts.size(), TimelineBudget::MaxParts);
    EXPECT_EQ(timeline->parts[0].tracks.size(), TimelineBudget::MaxTracks);
    // The keys run out in the first track; the second track has none left,
    // and the ramp after it needs none.
    const TimelineRow& keyed = timeline->parts[1];
    // Track b is left out because the part's keys are spent. Index 1 is therefore the ramp c.
    ASSERT_EQ(keyed.tracks.size(), 2u);
    EXPECT_EQ(keyed.tracks[0].keys.size(), TimelineBudget::MaxKeys);
    EXPECT_TRUE(keyed.tracks[1].ramp);

    std::vector<std::string> messages;
    for (const CapturedLine& line : log.Lines()) {
        EXPECT_EQ(line.level, LogWarning);
        messages.push_back(line.utf8.substr(line.utf8.find("]: ") + 3));
    }
    // Each kind of cut is warned once, at the first place it happens. The numbers show MaxSections
    // and MaxTracks are 256 and MaxKeys is 100000.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "t.json: only the first 256 of its 257 sections are used",
                            "t.json: only the first 256 of its 2002 parts are used",
                            "t.json: part \"many\": tracks beyond 256 a part are left out, here and in any later part",
                            "t.json: part \"keyed\": track 1 (a): keys beyond 100000 a part are left out, here and in "
                            "any later part",
                        }));
}
