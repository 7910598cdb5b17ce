// A capture split into two ranges, rendered by two processes at the same
// time and joined, equals the whole capture frame for frame: the manifests
// joined are the whole one byte for byte, and the two videos joined with
// ffmpeg's concat demuxer decode to the whole video's frames. The videos are
// lossless (--crf 0), so decoded frames can be compared exactly.

#include "CaptureFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The MD5 of every decoded video frame, in order.
std::vector<std::string> FrameDigests(const std::string& video, const std::filesystem::path& scratch) {
    const ToolRun run = RunProgram("ffmpeg", "-v error -i '" + video + "' -map 0:v -f framemd5 -", scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> digests;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            digests.push_back(line.substr(line.rfind(' ') + 1));
    return digests;
}

TEST_F(VynCapture, RangesRenderedByTwoProcessesJoinIntoTheWholeCapture) {
    const std::vector<std::string> settings = {"--data", VYN_DATA_DIR, "--fps", "8",     "--size",
                                               "96x54",  "--msaa",     "2",     "--crf", "0"};
    auto arguments = [&](const char* from, const char* to, const std::string& name) {
        std::vector<std::string> all = {"capture", "--from", from, "--to", to};
        all.insert(all.end(), settings.begin(), settings.end());
        all.insert(all.end(),
                   {"--out", (dir / (name + ".mp4")).string(), "--manifest", (dir / (name + ".txt")).string()});
        return all;
    };
    // The halves meet at 60 s, where one part hands over to the next.
    std::filesystem::create_directories(dir / "first");
    std::filesystem::create_directories(dir / "second");
    const int first = StartVyn(arguments("59", "60", "first"), dir / "first");
    const int second = StartVyn(arguments("60", "61.5", "second"), dir / "second");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const int whole = StartVyn(arguments("59", "61.5", "whole"), dir);
    ASSERT_GT(whole, 0);
    EXPECT_EQ(WaitForExit(first), 0) << Slurp(dir / "first" / "stderr.txt");
    EXPECT_EQ(WaitForExit(second), 0) << Slurp(dir / "second" / "stderr.txt");
    ASSERT_EQ(WaitForExit(whole), 0) << Slurp(dir / "stderr.txt");

    const std::string tail = Slurp(dir / "second.txt");
    EXPECT_EQ(Slurp(dir / "first.txt") + tail.substr(tail.find('\n') + 1), Slurp(dir / "whole.txt"));

    std::ofstream(dir / "parts.txt") << "file 'first.mp4'\nfile 'second.mp4'\n";
    const ToolRun concat = RunProgram(
        "ffmpeg", "-v error -f concat -safe 0 -i " + Quoted("parts.txt") + " -c copy " + Quoted("joined.mp4"), dir);
    ASSERT_EQ(concat.status, 0) << concat.err;
    const std::vector<std::string> joined = FrameDigests((dir / "joined.mp4").string(), dir);
    EXPECT_EQ(joined.size(), 20u);
    EXPECT_EQ(joined, FrameDigests((dir / "whole.mp4").string(), dir));
    // Not one picture repeated over and over: the frames move.
    ASSERT_FALSE(joined.empty());
    EXPECT_NE(joined.front(), joined.back());
}

}  // namespace
