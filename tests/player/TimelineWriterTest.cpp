// Edited keys written back into a timeline's text: only the keys change,
// in the file's own layout, and keys that were already there keep their text.

#include "player/TimelineWriter.h"
#include "LogCapture.h"
#include "player/PlayerMessages.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The text keeps spellings that a rewrite could lose: "8.0", "3.40", a "linear": true flag and a
// key placed by "row". It also has a keyless ramp track and a one-line vector keys array. The bpm
// lets the row key parse.
const std::string Original = R"({
  "version": 1,
  "soundtrack": "s.mp3",
  "length": 60, "bpm": 120,
  "parts": [
    {
      "name": "quibo",
      "document": "quibo.vyn",
      "window": [0, 60],
      "tracks": [
        {"node": "kamera", "value": "Orientation.x", "keys": [
          {"time": 0, "value": 4.59},
          {"time": 8.0, "value": 3.40, "linear": true},
          {"row": 288, "value": 3.4}
        ]},
        {"node": "ido", "ramp": [0, 16]},
        {"node": "tint", "value": "Tint", "keys": [{"time": 0, "value": [1, 0, 0, 1]}]}
      ]
    }
  ]
}
)";

// On a failed parse this records a test failure and returns an empty Timeline, so callers never
// read an empty optional.
Timeline Parsed(const std::string& text) {
    std::optional<Timeline> timeline = ParseTimeline(text.c_str(), "t.json");
    EXPECT_TRUE(timeline.has_value());
    return timeline.value_or(Timeline{});
}

// Keys of the listed tracks are written into Original. A TrackIndex is {part, track} counted from
// 0, as the "part 2, track 1" message for {1, 0} shows.
std::string Replaced(const Timeline& timeline, const std::vector<TrackIndex>& tracks) {
    std::string problem;
    const std::optional<std::string> text = ReplaceTimelineKeys(Original, timeline, tracks, problem);
    EXPECT_TRUE(text.has_value()) << problem;
    return text.value_or("");
}

// Only the first match is replaced. A missing pattern fails the test and returns the text
// unchanged.
std::string With(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace

// Writing back unedited keys reproduces the text byte for byte.
TEST(TimelineWriter, UnchangedKeysGiveTheSameText) {
    const Timeline timeline = Parsed(Original);
    EXPECT_EQ(Replaced(timeline, {{0, 0}, {0, 2}}), Original);
}

// One value changed, a key added, an interpolation set: only those lines
// change, kept keys keep their spelling ("8.0", "3.40", "linear": true), a
// new key is written in the array's layout, and a key placed by row stays
// placed by row.
TEST(TimelineWriter, OnlyTheEditedKeyLinesChange) {
    Timeline timeline = Parsed(Original);
    std::vector<TimelineKey>& keys = timeline.parts[0].tracks[0].keys;
    // Only this key's value text changes, from 4.59 to 4.5.
    keys[0].value = 4.5f;
    keys[2].interpolation = Interpolation::Step;
    TimelineKey added;
    added.time = 50.0f;
    added.value = -1.25f;
    added.interpolation = Interpolation::Monotone;
    keys.push_back(added);
    std::vector<TimelineKey>& tint = timeline.parts[0].tracks[2].keys;
    TimelineKey second = tint[0];
    second.time = 2.0f;
    // Copying tint[0] keeps its other components, 1, 0 and 0, and sets the fourth to 0.5.
    second.SetComponent(3, 0.5f);
    tint.push_back(second);

    std::string expected = With(Original, R"({"time": 0, "value": 4.59},)", R"({"time": 0, "value": 4.5},)");
    // In a multi-line array the old last key gains a comma. The new key goes on its own line at
    // the same indent.
    expected = With(expected, R"({"row": 288, "value": 3.4}
)",
                    R"({"row": 288, "value": 3.4, "interpolation": "step"},
          {"time": 50, "value": -1.25, "interpolation": "monotone"}
)");
    // In a one-line array the new key follows on the same line.
    expected = With(expected, R"("keys": [{"time": 0, "value": [1, 0, 0, 1]}])",
                    R"("keys": [{"time": 0, "value": [1, 0, 0, 1]}, {"time": 2, "value": [1, 0, 0, 0.5]}])");
    const std::string written = Replaced(timeline, {{0, 0}, {0, 2}});
    EXPECT_EQ(written, expected);
    // And it reads back as the edited keys.
    const Timeline again = Parsed(written);
    ASSERT_EQ(again.parts[0].tracks[0].keys.size(), 4u);
    EXPECT_EQ(again.parts[0].tracks[0].keys[2].interpolation, Interpolation::Step);
    EXPECT_EQ(again.parts[0].tracks[0].keys[2].place, KeyPlace::Row);
    EXPECT_EQ(again.parts[0].tracks[0].keys[3].value, -1.25f);
    EXPECT_EQ(again.parts[0].tracks[2].keys[1].Component(3), 0.5f);
}

TEST(TimelineWriter, RefusesATextWhoseTracksAreNotTheShows) {
    const Timeline timeline = Parsed(Original);
    struct Case {
        std::string text;
        std::vector<TrackIndex> tracks;
        std::string problem;
    };
    // Each case covers one refusal: a renamed node no longer matches its keys, a ramp track has
    // none, the part index is out of range, or the text does not parse.
    const Case cases[] = {
        {With(Original, R"("node": "kamera")", R"("node": "camera")"), {{0, 0}},
         "part 1, track 1 (kamera Orientation.x) is no longer there with its keys"},
        {Original, {{0, 1}}, "part 1, track 2 (ido) has no keys"},
        {Original, {{1, 0}}, "part 2, track 1 is not in the show"},
        {"{", {{0, 0}}, "it is not a timeline this program reads"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string problem;
        EXPECT_FALSE(ReplaceTimelineKeys(c.text, timeline, c.tracks, problem).has_value());
        EXPECT_EQ(problem, c.problem);
    }
}

// The file is replaced whole (a new file moved into place, with the old one's
// permissions), nothing left beside it; a refused save leaves it as it was.
TEST(TimelineWriter, SavesTheFileWholeOrNotAtAll) {
    // The process id keeps this folder apart from other runs.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vyn-writer-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "timeline.json").string();
    std::ofstream(path) << Original;
    // Odd permissions make the check below show that the replacement keeps them.
    chmod(path.c_str(), 0640);
    Timeline timeline = Parsed(Original);
    timeline.parts[0].tracks[0].keys[0].value = 4.5f;
    {
        LogCapture log;
        ASSERT_TRUE(SaveTimelineKeys(path, timeline, {{0, 0}}));
        EXPECT_TRUE(log.Has(MessageLine(PlayerMessages::TimelineSaved, path.c_str(), 1)));
    }
    std::stringstream read;
    read << std::ifstream(path).rdbuf();
    EXPECT_EQ(read.str(), With(Original, R"({"time": 0, "value": 4.59},)", R"({"time": 0, "value": 4.5},)"));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Only the timeline is left in the folder, so no temporary file remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    // The node is renamed only in memory, so the file's track no longer matches and the save is
    // refused.
    timeline.parts[0].tracks[0].node = "camera";
    {
        LogCapture log;
        EXPECT_FALSE(SaveTimelineKeys(path, timeline, {{0, 0}}));
        EXPECT_TRUE(log.Has(MessageLine(PlayerMessages::TimelineNotSaved, path.c_str(),
                                        "part 1, track 1 (camera Orientation.x) is no longer there with its keys")));
    }
    std::stringstream after;
    after << std::ifstream(path).rdbuf();
    // A refused save leaves the saved text exactly as it was.
    EXPECT_EQ(after.str(), read.str());
    std::filesystem::remove_all(dir);
}
