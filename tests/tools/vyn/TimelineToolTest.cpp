// vyn's timeline commands run as a process on the show's data: checking a
// timeline, rendering a document as its part is drawn in the show, and the
// table and plot.

#include "LogCapture.h"
#include "ScratchFolder.h"
#include "VynProcess.h"
#include "platform/PlatformMessages.h"
#include "player/PlayerMessages.h"
#include "tools/vyn/Command.h"
#include "tools/vyn/VynMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "rapidjson/document.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

namespace {

namespace fs = std::filesystem;

class VynTimeline : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the direct entries of VYN_DATA_DIR are visited, since directory_iterator does not
        // descend into subfolders.
        fs::create_directories(dir / "data");
        // The soundtrack is only looked at: a link will do.
        for (const auto& entry : fs::directory_iterator(VYN_DATA_DIR))
            if (entry.path().extension() != ".mp3")
                fs::copy_file(entry.path(), dir / "data" / entry.path().filename());
            else
                fs::create_symlink(entry.path(), dir / "data" / entry.path().filename());
    }

    // RunVyn sends the tool's standard output and error to stdout.txt and stderr.txt under dir, so
    // a test can read a PNG written with --out - from dir / "stdout.txt".
    ToolRun Vyn(const std::string& arguments) { return RunVyn(arguments, dir); }
    std::string Data(const std::string& file) const { return (dir / "data" / file).string(); }

    // Rewrites the whole file compactly through rapidjson's Writer, which changes its spacing; a
    // ReplaceInTimeline pattern written for the original layout, such as "\"version\": 1,", will
    // no longer match in the same test afterwards.
    void EditTimeline(const std::function<void(rapidjson::Document&)>& edit) {
        rapidjson::Document timeline;
        timeline.Parse(Slurp(Data("timeline.json")).c_str());
        // A parse failure is recorded as fatal and returns from this helper before anything is
        // written, so the file is left as it was.
        ASSERT_FALSE(timeline.HasParseError());
        edit(timeline);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        timeline.Accept(writer);
        std::ofstream(Data("timeline.json"), std::ios::trunc) << buffer.GetString();
    }
    // Replaces only the first occurrence and needs the file's exact spacing; if the pattern is
    // missing, the assertion fails and the file is not rewritten.
    void ReplaceInTimeline(const std::string& from, const std::string& to) {
        std::string text = Slurp(Data("timeline.json"));
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(Data("timeline.json"), std::ios::trunc) << text;
    }

    // Every path the fixture builds, data and tool output alike, lies under this folder.
    ScratchFolder dir{"timeline-tool-test"};
};

// Runs of spaces as one, and no space at the start of a line.
std::string OneSpaced(const std::string& text) {
    // Example: "  a   b\n  c \n" gives "a b\nc \n": leading spaces and spaces after a line break
    // are dropped, each later run keeps its first space, and one trailing space before a line
    // break survives.
    std::string out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ' && out.back() != '\n'))
            out += c;
    return out;
}

// Matches a whole line exactly, not a substring; Lines splits at '\n' only, so a line ending in
// '\r' would not match.
bool HasLine(const std::string& err, const std::string& line) {
    const std::vector<std::string> lines = Lines(err);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string NotUsed(const char* part, const std::string& why) {
    // The reason is passed as a C string into the PartNotUsed template, next to the part's name.
    return MessageLine(PlayerMessages::PartNotUsed, part, why.c_str());
}

}  // namespace

// Exit statuses checked here: ExitOk for a clean timeline, ExitProblems when a timeline loads with
// errors or warnings, ExitFailed when it cannot be parsed.
TEST_F(VynTimeline, CheckNamesThePartAndTheTrackOfEachProblem) {
    ToolRun run = Vyn("check '" + Data("timeline.json") + "'");
    EXPECT_EQ(run.status, ExitOk) << run.err;
    EXPECT_EQ(run.out, Data("timeline.json") + ": ok\n");

    // Four edits give 3 errors and 1 warning: the unknown "colour" key warns, while the misspelt
    // parameter, the reversed window and the misspelt node each make their part unused.
    ReplaceInTimeline("\"version\": 1,", "\"version\": 1, \"colour\": 3,");
    ReplaceInTimeline("\"value\": \"Time\"", "\"value\": \"Tim\"");
    ReplaceInTimeline("\"window\": [60, 72]", "\"window\": [72, 60]");
    // The pattern includes the "Ratio" value, so only quibo's napstub track is renamed.
    ReplaceInTimeline("{\"node\": \"napstub\", \"value\": \"Ratio\"", "{\"node\": \"napstab\", \"value\": \"Ratio\"");
    run = Vyn("check '" + Data("timeline.json") + "'");
    EXPECT_EQ(run.status, ExitProblems);
    EXPECT_EQ(run.out, Data("timeline.json") + ": 3 errors, 1 warning\n");
    EXPECT_TRUE(HasLine(run.err, MessageLine(PlayerMessages::TimelineWarning, Data("timeline.json").c_str(), "",
                                             "unknown key \"colour\" is ignored")))
        << run.err;
    EXPECT_TRUE(HasLine(
        run.err, NotUsed("quibo", "no node \"napstab\" in " + Data("quibo.vyn") + "; did you mean \"napstub\"?")));
    EXPECT_TRUE(HasLine(run.err, NotUsed("vodod", "stub \"vodod-stub\" in " + Data("vodod.vyn") +
                                                      " has no parameter \"Tim\"; did you mean \"Time\"?")));
    EXPECT_TRUE(HasLine(run.err, NotUsed("julia", "its window [72, 60) ends before it starts")));

    // Truncated JSON cannot be parsed, so the summary says "rejected" rather than counting
    // problems.
    std::ofstream(Data("timeline.json"), std::ios::trunc) << "{\"version\": 1, \"parts\": [";
    run = Vyn("check '" + Data("timeline.json") + "'");
    EXPECT_EQ(run.status, ExitFailed);
    EXPECT_EQ(run.out, Data("timeline.json") + ": rejected\n");
}

TEST_F(VynTimeline, CheckLooksForTheSoundtrack) {
    // Only the player would notice, and only at run time.
    ReplaceInTimeline("\"soundtrack\": \"013b.mp3\"", "\"soundtrack\": \"013B.mp3\"");
    ToolRun run = Vyn("check '" + Data("timeline.json") + "'");
    EXPECT_EQ(run.status, ExitProblems);
    EXPECT_EQ(run.out, Data("timeline.json") + ": 1 error, 0 warnings\n");
    EXPECT_TRUE(HasLine(run.err, MessageLine(PlatformMessages::CannotPlaySoundtrack, Data("013B.mp3").c_str(),
                                             "No such file or directory")))
        << run.err;

    // Now something exists under that name, but it is a folder, so a different reason is reported.
    fs::create_directory(Data("013B.mp3"));
    run = Vyn("check '" + Data("timeline.json") + "'");
    EXPECT_EQ(run.status, ExitProblems);
    EXPECT_TRUE(HasLine(run.err, MessageLine(PlatformMessages::CannotPlaySoundtrack, Data("013B.mp3").c_str(),
                                             "it is a folder, not a regular file")))
        << run.err;

    // From standard input, its documents and soundtrack are found from the
    // working folder.
    run = RunProgram("sh",
                     "-c 'cd \"$0\" && \"$1\" check - <timeline.json' '" + (dir / "data").string() + "' '" +
                         VYN_TOOL_PATH + "'",
                     dir);
    // In the sh command, $0 is the data folder and $1 the tool; the cd is what lets relative names
    // in the timeline resolve.
    EXPECT_EQ(run.status, ExitProblems) << run.err;
    EXPECT_EQ(run.out, "-: 1 error, 0 warnings\n");
}

TEST_F(VynTimeline, RenderDrawsTheFrameTheShowDrawsWhereThePartIsAlone) {
    // Without the credits, the opening is alone on screen.
    EditTimeline([](rapidjson::Document& t) { t["parts"].Erase(t["parts"].Begin() + 1); });
    struct Case {
        const char* document;
        const char* time;
    };
    // Each time lies inside its part's window, 30 in quibo's and 65 in julia's, so the part is
    // drawn in the show.
    for (const Case& c : {Case{"quibo.vyn", "30"}, Case{"julia.vyn", "65"}}) {
        SCOPED_TRACE(c.document);
        const fs::path frames = dir / (std::string("capture-") + c.time);
        // A half-second span at 2 fps starts at c.time, so frame-000000 is the one compared with
        // render at that same time.
        ToolRun run = Vyn("capture --data '" + (dir / "data").string() + "' --from " + c.time + " --to " + c.time +
                          ".5 --fps 2 --size 320x180 --out '" + frames.string() + "'");
        ASSERT_EQ(run.status, ExitOk) << run.err;
        const fs::path rendered = dir / (std::string("render-") + c.time + ".png");
        run = Vyn("render '" + Data(c.document) + "' --time " + c.time + " --size 320x180 --out '" + rendered.string() +
                  "'");
        ASSERT_EQ(run.status, ExitOk) << run.err;
        const Image show = ReadPng(frames / "frame-000000.png");
        const Image alone = ReadPng(rendered);
        ASSERT_EQ(show.width, 320);
        // The comparison is exact, byte for byte; a one-level difference anywhere fails.
        EXPECT_EQ(alone.rgb, show.rgb) << c.document;
    }

    // --bare leaves the tracks out: no quibo (its instance count is 0).
    const fs::path bare = dir / "bare.png";
    const ToolRun run =
        Vyn("render '" + Data("quibo.vyn") + "' --time 30 --bare --size 320x180 --out '" + bare.string() + "'");
    ASSERT_EQ(run.status, ExitOk) << run.err;
    // render-30.png was written by the quibo case of the loop above, so this compares the bare
    // render with the tracked one at the same time and size.
    EXPECT_NE(ReadPng(bare).rgb, ReadPng(dir / "render-30.png").rgb);
}

// The README's way to a scene of one's own: the first scene as julia.vyn,
// rendered and captured at the size the player warms its parts up at.
TEST_F(VynTimeline, TheReadmesFirstSceneRendersAsTheShowCapturesIt) {
    // The README's scene replaces julia.vyn, and its folder of files is copied beside it so the
    // scene's relative paths resolve.
    fs::copy_file(fs::path(VYN_SOURCE_DIR) / "docs" / "first-scene.vyn", Data("julia.vyn"),
                  fs::copy_options::overwrite_existing);
    fs::copy(fs::path(VYN_SOURCE_DIR) / "docs" / "first-scene", Data("first-scene"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path frames = dir / "frames";
    // No --size, so the capture uses the default 1280x720 (see the width assertion below); 63 s
    // lies inside julia's window of [60, 72).
    ToolRun run = Vyn("capture --data '" + (dir / "data").string() + "' --from 63 --to 63.5 --fps 2 --out '" +
                      frames.string() + "'");
    ASSERT_EQ(run.status, ExitOk) << run.err;
    const fs::path rendered = dir / "look.png";
    run = Vyn("render '" + Data("julia.vyn") + "' --time 63 --out '" + rendered.string() + "'");
    ASSERT_EQ(run.status, ExitOk) << run.err;
    const Image show = ReadPng(frames / "frame-000000.png");
    const Image alone = ReadPng(rendered);
    ASSERT_EQ(show.width, 1280);
    EXPECT_EQ(alone.rgb, show.rgb);
}

TEST_F(VynTimeline, AFlatPictureIsNeverSilent) {
    // The greetings, written by their part's ramp, and bare: nothing counts
    // them in, so nothing shows.
    const fs::path shown = dir / "shown.png";
    // The first, non-bare render succeeds; the second writes to the same file, and ReadPng below
    // reads that flat picture, which is written even though the status is ExitProblems.
    ToolRun run = Vyn("render '" + Data("greetings2.vyn") + "' --time 95 --size 160x90 --out '" + shown.string() + "'");
    EXPECT_EQ(run.status, ExitOk) << run.err;
    run = Vyn("render '" + Data("greetings2.vyn") + "' --time 95 --bare --size 160x90 --out '" + shown.string() + "'");
    EXPECT_EQ(run.status, ExitProblems);
    // The zeros are the flat picture's colour channels, followed by the time it was rendered at.
    EXPECT_TRUE(HasLine(run.err, MessageLine(VynMessages::FlatPicture, 0, 0, 0, 95.0))) << run.err;
    const Image flat = ReadPng(shown);
    ASSERT_EQ(flat.width, 160);

    // Outside its window the show does not draw a part, and neither does
    // render: a warning says so.
    run = Vyn("render '" + Data("julia.vyn") + "' --time 30 --size 160x90 --out '" + shown.string() + "'");
    EXPECT_EQ(run.status, ExitProblems);
    // julia's window [60, 72) does not contain 30, so both the window warning and the flat-picture
    // warning appear.
    EXPECT_TRUE(HasLine(run.err, MessageLine(VynMessages::OutsidePartWindow, 30.0, "julia", 60.0, 72.0))) << run.err;
    EXPECT_TRUE(HasLine(run.err, MessageLine(VynMessages::FlatPicture, 0, 0, 0, 30.0))) << run.err;
}

TEST_F(VynTimeline, PrintsTheTableAndPlotsTheCurves) {
    const fs::path plot = dir / "plot.png";
    ToolRun run = Vyn("timeline '" + Data("timeline.json") + "' --time 30 --plot '" + plot.string() + "'");
    ASSERT_EQ(run.status, ExitOk) << run.err;
    // rfind(..., 0) == 0 tests for a prefix: the summary and sections lines must open the output.
    EXPECT_EQ(run.out.rfind(Data("timeline.json") + ": 112 s, soundtrack 013b.mp3\n"
                                                    "sections: drop 13.1, fractal 60, spheres 72, greetings 84, "
                                                    "closing 107.624\n",
                            0),
              0u)
        << run.out;
    // The values the show writes at 30 s, and a part off screen then.
    const std::string table = OneSpaced(run.out);
    // A row reads: part, window, node, value, keys as time:value, and last the value at the asked
    // time, 3.402647 at 30 s.
    EXPECT_NE(table.find("\nquibo [0, 60) kamera Orientation.x 0:4.59 8:3.4 36:3.4 45:3.04 3.402647\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(table.find("\nquibostub Dist 13:0 16:3.15 45:3.15 48:0 3.8628235\n"), std::string::npos);
    // greetings2's window [84, 107.624) does not contain 30, so no value is shown; it is marked
    // off screen instead.
    EXPECT_NE(table.find("\ngreetings2 [84, 107.624) = greetings-hatter depth ido ramp 0 to 16 off screen\n"),
              std::string::npos);
    const Image picture = ReadPng(plot);
    EXPECT_EQ(picture.width, 1600);
    EXPECT_GT(picture.height, 400);

    // From standard input; the plot on standard output instead of the table.
    run = Vyn("timeline - <'" + Data("timeline.json") + "'");
    EXPECT_EQ(run.status, ExitOk) << run.err;
    EXPECT_EQ(FirstLine(run.out), "-: 112 s, soundtrack 013b.mp3");
    // With --plot -, the PNG goes to standard output and therefore ends up in dir / "stdout.txt".
    run = Vyn("timeline '" + Data("timeline.json") + "' --plot -");
    EXPECT_EQ(run.status, ExitOk) << run.err;
    EXPECT_EQ(ReadPng(dir / "stdout.txt").width, 1600);

    run = Vyn("timeline '" + (dir / "none.json").string() + "'");
    EXPECT_EQ(run.status, ExitFailed);
    EXPECT_TRUE(HasLine(run.err, MessageLine(PlayerMessages::NoTimelineFile, (dir / "none.json").string().c_str())));
}

// With a beat, each key's show row beside its time; each interpolation but
// hermite marked; a whole vector's keys and value as arrays.
TEST_F(VynTimeline, ShowsRowsInterpolationsAndVectors) {
    // At 120 bpm there are 2 beats a second; at 4 rows a beat that makes 8 rows a second.
    ReplaceInTimeline(R"("length": 112,)", R"("length": 112, "bpm": 120,)");
    // Row 4 is 4 / 8 = 0.5 s, and beat 4 is 2 s, which is row 16; both appear as time@row in the
    // table below.
    ReplaceInTimeline(R"({"time": 0, "value": 4.59},)", R"({"row": 4, "value": 4.59, "interpolation": "step"},)");
    ReplaceInTimeline(R"({"time": 8, "value": 3.4},)", R"({"beat": 4, "value": 3.4, "interpolation": "monotone"},)");
    // julia's keys are relative to its window start at 60 s, while the rows shown are absolute: 0
    // s is row 60 * 8 = 480, and 12 s is row 576.
    ReplaceInTimeline(R"("window": [60, 72])", R"("window": [60, 72], "tracks": [{"node": "camera", "value": "Target",
        "keys": [{"time": 0, "value": [0, 1, 2], "interpolation": "smooth"}, {"time": 12, "value": [2, 1, 0]}]}])");
    const fs::path plot = dir / "plot.png";
    ToolRun run = Vyn("timeline '" + Data("timeline.json") + "' --time 66 --plot '" + plot.string() + "'");
    ASSERT_EQ(run.status, ExitOk) << run.err;
    const std::string table = OneSpaced(run.out);
    EXPECT_NE(table.find("beat: 120 bpm, 4 rows a beat, 8 rows a second (@r: the show row)\n"), std::string::npos)
        << run.out;
    EXPECT_NE(table.find("kamera Orientation.x 0.5@r4:4.59(step) 2@r16:3.4(monotone) 36@r288:3.4 45@r360:3.04 off screen\n"),
              std::string::npos)
        << run.out;
    // At 66 s the part is 6 s in, halfway between [0,1,2] and [2,1,0], so the value shown is
    // [1,1,1]; hermite, the default, gets no mark.
    EXPECT_NE(table.find("camera Target 0@r480:[0,1,2](smooth) 12@r576:[2,1,0] [1,1,1]\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadPng(plot).width, 1600);
}
