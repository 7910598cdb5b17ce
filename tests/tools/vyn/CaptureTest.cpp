// `vyn capture` run as a process on the show's data, and its frame count and
// progress line.

#include "CaptureFixture.h"
#include "LogCapture.h"
#include "tools/vyn/CaptureCommand.h"
#include "tools/vyn/ProgressBar.h"
#include "tools/vyn/VynMessages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The mean absolute channel difference between a picture and another of
// twice its size, shrunk by averaging 2 x 2 blocks.
double DifferenceToHalf(const Image& small, const Image& large) {
    // For every pixel and channel of `small`, averages the 2x2 block of `large` at (2x, 2y) and
    // adds the absolute difference; for example a block of 10, 20, 30 and 40 averages 25, and
    // against 20 adds 5. The indexing assumes `large` is at least twice `small`'s size.
    double sum = 0.0;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int block = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        block += large.rgb[((2 * y + dy) * large.width + 2 * x + dx) * 3 + c];
                sum += std::abs(block / 4.0 - small.rgb[(y * small.width + x) * 3 + c]);
            }
    // Dividing by the pixel count times three channels gives the mean per channel value, on the
    // same 0 to 255 scale.
    return sum / (small.width * small.height * 3);
}

}  // namespace

TEST(CaptureFrames, AreTheFramesOfTheShowsGridInTheRange) {
    struct Case {
        double from, to;
        int fps;
        int first, end;
    };
    // The cases fit first = ceil(from × fps) and end = ceil(to × fps), a half-open range on the
    // grid n / fps; for example 0.004 × 60 = 0.24 gives 1, and 0.02 × 60 = 1.2 gives 2, so only
    // frame 1. Empty or reversed spans come back as 0, 0.
    const Case cases[] = {
        {0.0, 112.0, 60, 0, 6720}, {59.0, 61.0, 2, 118, 122}, {0.1, 0.2, 60, 6, 12},
        {0.0, 0.01, 60, 0, 1},     {0.005, 0.01, 60, 1, 1},  // no frame of the grid in the range
        {0.004, 0.02, 60, 1, 2},   {1.0, 1.0, 60, 0, 0},      {2.0, 1.0, 60, 0, 0},
    };
    for (const Case& c : cases) {
        const FrameRange range = CaptureFrames(c.from, c.to, c.fps);
        EXPECT_EQ(range.first, c.first) << c.from << " " << c.to << " " << c.fps;
        EXPECT_EQ(range.end, c.end) << c.from << " " << c.to << " " << c.fps;
        // The count is always end minus first, so an empty range counts 0.
        EXPECT_EQ(CaptureFrameCount(c.from, c.to, c.fps), c.end - c.first);
    }
    // Times come from the frame's number alone, so a range started anywhere
    // gives its frames the times the whole show gives them.
    EXPECT_EQ(FrameTime(6, 60), 0.1f);
    // A frame's time is its number over fps: 119 / 2 = 59.5.
    EXPECT_EQ(FrameTime(119, 2), 59.5f);
    EXPECT_EQ(FrameTime(6719, 60), static_cast<float>(6719.0 / 60.0));
}

TEST(CaptureProgress, ShowsFramesRateAndTimeLeft) {
    // The rate is frames over seconds, 120 / 10 = 12.0 fps, and the time left is (6720 - 120) / 12
    // = 550 s, shown as 09:10. The count is right aligned in six columns, and the 20-cell bar
    // fills in proportion, so half done gives 10 cells.
    EXPECT_EQ(ProgressBar::Format(120, 6720, 10.0), "[--------------------]   120/6720 frames  12.0 fps  09:10 left");
    EXPECT_EQ(ProgressBar::Format(3360, 6720, 100.0), "[##########----------]  3360/6720 frames  33.6 fps  01:40 left");
    // With no time elapsed there is no rate, so rate and time left show dashes.
    EXPECT_EQ(ProgressBar::Format(0, 10, 0.0), "[--------------------]     0/10 frames  -- fps  --:-- left");
    EXPECT_EQ(ProgressBar::Format(10, 10, 2.0), "[####################]    10/10 frames  5.0 fps  00:00 left");
}

TEST_F(VynCapture, ADirectoryGetsTheSameNumberedFramesTwice) {
    // Frames at 59, 59.5, 60 and 60.5 s, numbered from 0 at the start of the range.
    const std::string arguments = "--fps 2 --from 59 --to 61 --size 160x90";
    const ToolRun first = Capture(arguments + " --out '" + (dir / "a").string() + "'");
    const ToolRun second = Capture(arguments + " --out '" + (dir / "b").string() + "'");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    const std::vector<std::string> expected{"frame-000000.png", "frame-000001.png", "frame-000002.png",
                                            "frame-000003.png"};
    ASSERT_EQ(Files(dir / "a"), expected);
    ASSERT_EQ(Files(dir / "b"), expected);
    for (const std::string& name : expected)
        EXPECT_EQ(Slurp(dir / "a" / name), Slurp(dir / "b" / name)) << name;

    // 59, 59.5, 60 and 60.5 s: the show switches scenes at 60.
    const Image before = ReadPng(dir / "a" / expected[1]);
    const Image after = ReadPng(dir / "a" / expected[2]);
    ASSERT_EQ(before.width, 160);
    ASSERT_EQ(before.height, 90);
    EXPECT_NE(before.rgb, after.rgb);
    // Without a terminal there is no progress bar.
    EXPECT_EQ(first.err.find('\r'), std::string::npos);
}

TEST_F(VynCapture, TheWholePictureFollowsTheCaptureSize) {
    ASSERT_EQ(Capture("--fps 1 --from 66 --to 67 --size 160x90 --out '" + (dir / "small").string() + "'").status, 0);
    ASSERT_EQ(Capture("--fps 1 --from 66 --to 67 --size 320x180 --out '" + (dir / "large").string() + "'").status, 0);
    const Image small = ReadPng(dir / "small" / "frame-000000.png");
    const Image large = ReadPng(dir / "large" / "frame-000000.png");
    ASSERT_EQ(large.width, 320);
    ASSERT_EQ(small.width, 160);
    // A mean difference under 8 out of 255 means the larger capture shows the same whole picture
    // at double resolution rather than a cropped or shifted part.
    EXPECT_LT(DifferenceToHalf(small, large), 8.0);
}

TEST_F(VynCapture, ATerminalGetsAProgressBar) {
    if (std::system("command -v script >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no `script` to run the tool on a pseudo-terminal";
    const fs::path typescript = dir / "typescript";
    // `script` runs the tool on a pseudo-terminal and records everything it writes to the
    // typescript file.
    const std::string inner = std::string("'") + VYN_TOOL_PATH + "' capture --data '" + VYN_DATA_DIR +
                              "' --fps 4 --from 10 --to 11 --size 64x36 --out '" + (dir / "frames").string() + "'";
    const std::string command = "script -qec \"" + inner + "\" '" + typescript.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string shown = Slurp(typescript);
    // The bar is redrawn after a carriage return, and at the end shows all four frames, from 10 to
    // 10.75 s at 4 fps.
    EXPECT_NE(shown.find("\r[####################]     4/4 frames"), std::string::npos) << shown;
}

TEST_F(VynCapture, AnMp4HasTheVideoAndTheSoundtrack) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path video = dir / "show.mp4";
    // 10 fps over one second gives 10 frames, and the odd width 161 checks the padding.
    const ToolRun run = Capture("--fps 10 --from 100 --to 101 --size 161x90 --out '" + video.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string probe = "ffprobe -v error -show_entries stream=codec_type,width,height,nb_frames -of csv=p=0 '" +
                              video.string() + "' >'" + (dir / "probe.txt").string() + "'";
    ASSERT_EQ(std::system(probe.c_str()), 0);
    // An odd side is padded to an even one.
    const std::string streams = Slurp(dir / "probe.txt");
    EXPECT_EQ(streams.rfind("video,162,90,10\naudio,", 0), 0u) << streams;
}

TEST_F(VynCapture, WithoutFfmpegAnMp4IsRefusedClearly) {
    // With a PATH that holds no ffmpeg, the capture must fail before it creates the video file.
    const ToolRun run = Capture("--fps 10 --from 0 --to 1 --size 64x36 --out '" + (dir / "show.mp4").string() + "'",
                                "PATH=/nonexistent");
    EXPECT_EQ(run.status, ExitFailed);
    EXPECT_NE(run.err.find(MessageLine(VynMessages::FfmpegNotFound, (dir / "show.mp4").string().c_str()) + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "show.mp4"));
}

TEST_F(VynCapture, UnusableCommandLinesAreRefused) {
    const std::string out = " --out '" + (dir / "frames").string() + "'";
    // Each is refused: a range past the show's 112 s, a negative start, an empty range, a rate of
    // 0, over 1000 or not a whole number, a zero width, an option with no value, an unknown
    // option, and a stray argument.
    const char* const cases[] = {
        "--to 113",  "--from -1",  "--from 5 --to 5", "--fps 0",      "--fps 1001",
        "--fps 2.5", "--size 0x5", "--from",          "--frobnicate", "extra",
    };
    for (const char* arguments : cases)
        EXPECT_EQ(Capture(arguments + out).status, ExitUsage) << arguments;
    EXPECT_EQ(Capture("--fps 10").status, ExitUsage);  // no --out
    // No refused command line has created the frames folder.
    EXPECT_FALSE(fs::exists(dir / "frames"));
}
