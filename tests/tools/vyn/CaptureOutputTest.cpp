// Where a capture's frames go, and what is left when it stops early: earlier
// frames are never mixed with new ones, video containers by name (standard
// output too), a signal stops within a frame and keeps what was made, and a
// failed write is a failure.

#include "CaptureFixture.h"
#include "LogCapture.h"
#include "tools/vyn/VynMessages.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool HaveFfmpeg() {
    return std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") == 0;
}

// ffprobe's answer for the entries, one line per stream.
std::string Probe(const fs::path& video, const std::string& entries, const fs::path& scratch) {
    const fs::path answer = scratch / "probe.txt";
    const std::string command = "ffprobe -v error -count_frames -show_entries stream=" + entries + " -of csv=p=0 '" +
                                video.string() + "' >'" + answer.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0 ? Slurp(answer) : "";
}

// A manifest grows aside, under a hidden name beside it, until the capture
// ends; the path of that file, or an empty one.
fs::path Aside(const fs::path& manifest) {
    const std::string start = "." + manifest.stem().string() + "-";
    const std::string end = ".part" + manifest.extension().string();
    for (const auto& entry : fs::directory_iterator(manifest.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(start, 0) == 0 && name.size() > end.size() &&
            name.compare(name.size() - end.size(), end.size(), end) == 0)
            return entry.path();
    }
    return {};
}

// Waits until the manifest being written has at least `lines` lines, or the
// process ended; false after two minutes.
bool WaitForLines(const fs::path& manifest, int lines, int pid) {
    for (int i = 0; i < 1200; ++i) {
        const std::string text = Slurp(Aside(manifest));
        if (std::count(text.begin(), text.end(), '\n') >= lines)
            return true;
        if (kill(pid, 0) != 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// True when a running process has the text among its arguments.
bool AnyProcessNames(const std::string& text) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string command = Slurp(entry.path() / "cmdline");
        if (command.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST_F(VynCapture, AFolderWithEarlierFramesIsRefusedUnlessForced) {
    const std::string frames = Quoted("frames");
    ASSERT_EQ(Capture("--fps 2 --from 30 --to 31 --size 32x18 --out " + frames).status, 0);
    std::ofstream(dir / "frames" / "notes.txt") << "mine";
    const std::string before = Slurp(dir / "frames" / "frame-000001.png");

    ToolRun run = Capture("--fps 1 --from 40 --to 41 --size 32x18 --out " + frames);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(MessageLine(VynMessages::FolderHoldsFrames, (dir / "frames").string().c_str(), 2) + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Slurp(dir / "frames" / "frame-000001.png"), before);

    run = Capture("--fps 1 --from 40 --to 41 --size 32x18 --force --out " + frames);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Files(dir / "frames"), (std::vector<std::string>{"frame-000000.png", "notes.txt"}));
}

TEST_F(VynCapture, VideoContainersAreChosenByName) {
    if (!HaveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    for (auto [name, streams] :
         {std::pair{"show.MKV", "h264,video\naac,audio\n"}, std::pair{"show.webm", "vp9,video\nopus,audio\n"},
          std::pair{"show.mov", "h264,video\naac,audio\n"}}) {
        const ToolRun run = Capture("--fps 5 --from 100 --to 101 --size 64x36 --out " + Quoted(name));
        ASSERT_EQ(run.status, 0) << name << "\n" << run.err;
        EXPECT_EQ(Probe(dir / name, "codec_name,codec_type", dir), streams) << name;
    }
    // - is standard output, in a container that needs no seeking.
    const ToolRun run = Capture("--fps 5 --from 100 --to 101 --size 64x36 --out -");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string streams = Probe(dir / "stdout.txt", "codec_name,codec_type,nb_read_frames", dir);
    EXPECT_EQ(streams.rfind("h264,video,5\naac,audio,", 0), 0u) << streams;
    EXPECT_FALSE(fs::exists(dir / "-"));
}

TEST_F(VynCapture, SigintStopsAFolderCaptureWithinAFrameAndKeepsItsFrames) {
    const int pid = StartVyn({"capture", "--data", VYN_DATA_DIR, "--size", "32x18", "--msaa", "1", "--fps", "60",
                              "--out", (dir / "frames").string(), "--manifest", (dir / "m.txt").string()},
                             dir);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForLines(dir / "m.txt", 4, pid)) << Slurp(dir / "stderr.txt");
    // A snapshot request meant for vyn live stops nothing here.
    kill(pid, SIGUSR1);
    ASSERT_TRUE(WaitForLines(dir / "m.txt", 6, pid)) << Slurp(dir / "stderr.txt");
    kill(pid, SIGINT);
    EXPECT_EQ(WaitForExit(pid), 130);

    // Every frame made is whole and listed in the manifest; the show's 6720
    // were not all made.
    const std::vector<std::string> files = Files(dir / "frames");
    const std::string manifest = Slurp(dir / "m.txt");
    const auto listed = static_cast<std::size_t>(std::count(manifest.begin(), manifest.end(), '\n') - 1);
    ASSERT_GE(files.size(), 3u);
    EXPECT_LT(files.size(), 6720u);
    EXPECT_EQ(files.size(), listed);
    for (const std::string& file : files)
        EXPECT_EQ(ReadPng(dir / "frames" / file).width, 32) << file;
    const std::string err = Slurp(dir / "stderr.txt");
    EXPECT_NE(err.find(MessageLine(VynMessages::CaptureStoppedKept, "SIGINT", static_cast<int>(files.size()), 6720,
                                   (dir / "frames").string().c_str()) +
                       "\n"),
              std::string::npos)
        << err;
}

// A signal while the show is still being made stops the capture there, before
// any frame: it used to wait for the first frame, or for ever behind a file
// that blocked.
TEST_F(VynCapture, SigtermWhileTheShowIsMadeStopsItBeforeAnyFrame) {
    const int pid =
        StartVyn({"capture", "--data", VYN_DATA_DIR, "--size", "32x18", "--out", (dir / "frames").string()}, dir);
    ASSERT_GT(pid, 0);
    const std::string read = "Reading file done: " + (fs::path(VYN_DATA_DIR) / "timeline.json").string();
    for (int i = 0; i < 1200 && Slurp(dir / "stderr.txt").find(read) == std::string::npos && kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid), 143) << Slurp(dir / "stderr.txt");
    EXPECT_TRUE(Files(dir / "frames").empty());
}

TEST_F(VynCapture, SigtermFinishesTheVideoWithTheFramesMadeAndLeavesNothingRunning) {
    if (!HaveFfmpeg())
        GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path video = dir / "stopped.mp4";
    const int pid = StartVyn({"capture", "--data", VYN_DATA_DIR, "--size", "32x18", "--msaa", "1", "--fps", "60",
                              "--out", video.string(), "--manifest", (dir / "m.txt").string()},
                             dir);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForLines(dir / "m.txt", 6, pid)) << Slurp(dir / "stderr.txt");
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid), 143);
    EXPECT_FALSE(AnyProcessNames(video.string()));

    const std::string manifest = Slurp(dir / "m.txt");
    const auto frames = std::count(manifest.begin(), manifest.end(), '\n') - 1;
    EXPECT_EQ(Probe(video, "codec_type,nb_read_frames", dir).rfind("video," + std::to_string(frames) + "\n", 0), 0u)
        << frames;
}

TEST_F(VynCapture, AFailedWriteStopsTheCaptureAndNamesTheFile) {
    // A full disk under the manifest.
    ToolRun run = Capture("--fps 2 --from 30 --to 31 --size 32x18 --out " + Quoted("f") + " --manifest /dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(MessageLine(VynMessages::CannotWriteOutput, "/dev/full", std::strerror(ENOSPC)) + "\n"),
              std::string::npos)
        << run.err;

    // An encoder that reads nothing and goes: the pipe closes under the frames.
    fs::create_directories(dir / "bin");
    std::ofstream(dir / "bin" / "ffmpeg") << "#!/bin/sh\nexit 0\n";
    fs::permissions(dir / "bin" / "ffmpeg", fs::perms::owner_all);
    const fs::path video = dir / "cut.mp4";
    run = Capture("--fps 30 --from 30 --to 31 --size 64x36 --out '" + video.string() + "'",
                  "PATH='" + (dir / "bin").string() + ":/usr/bin:/bin'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(
                  MessageLine(VynMessages::FfmpegStoppedReading, video.string().c_str(), std::strerror(EPIPE)) + "\n"),
              std::string::npos)
        << run.err;
}

}  // namespace
