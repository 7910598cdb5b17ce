// vyn live as a user runs it: a process with a window (under Xvfb), the
// dummy audio driver, a copy of the show's data folder saved into while it
// plays, and the picture read back through --snapshot and SIGUSR1. Every wait
// polls with a limit meant for a loaded machine; the times measured are
// printed, not asserted.

#include "LogCapture.h"
#include "ScratchFolder.h"
#include "VynProcess.h"
#include "player/PlayerMessages.h"
#include "tools/live/LiveMessages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double StartLimit = 180.0;  // seconds: seven documents on a loaded machine
constexpr double WaitLimit = 30.0;    // seconds

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void Sleep() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Saves as editors do: a temporary file renamed over the document.
void SaveByRename(const fs::path& path, const std::string& text) {
    const fs::path temporary = path.string() + ".swp";
    std::ofstream(temporary, std::ios::binary) << text;
    fs::rename(temporary, path);
}

class LiveProcess {
public:
    LiveProcess(const std::vector<std::string>& arguments, const fs::path& logFile) : log(logFile) {
        std::vector<std::string> argv{VYN_TOOL_PATH, "live"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<std::string> environment{"SDL_AUDIODRIVER=dummy"};
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0)
                environment.emplace_back(*e);
        std::vector<char*> env;
        for (std::string& e : environment)
            env.push_back(e.data());
        env.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A test started from a shell in the background inherits SIGINT
        // ignored; the program must see the signals as a terminal sends them.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGINT, SIGTERM, SIGUSR1})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        if (posix_spawn(&pid, args[0], &files, &attributes, args.data(), env.data()) != 0)
            pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
    }

    ~LiveProcess() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    bool Running() const { return pid > 0 && !exited; }
    std::string Log() const { return Slurp(log); }

    // Waits until the log holds `line` at least `times` times; false at the
    // limit or when the program ended.
    bool WaitForLine(const std::string& line, std::size_t times = 1, double limit = WaitLimit) {
        const Clock::time_point start = Clock::now();
        while (Count(Log(), line) < times) {
            if (SecondsSince(start) > limit || HasExited())
                return Count(Log(), line) >= times;
            Sleep();
        }
        return true;
    }

    // The next frame, written by the program on SIGUSR1; empty at the limit.
    Image Snapshot(const fs::path& file) {
        fs::remove(file);
        if (!Running())
            return {};
        kill(pid, SIGUSR1);
        const Clock::time_point start = Clock::now();
        while (!fs::exists(file)) {
            if (SecondsSince(start) > WaitLimit || HasExited())
                return {};
            Sleep();
        }
        return ReadPng(file);
    }

    void Signal(int signal) const {
        if (Running())
            kill(pid, signal);
    }

    // The exit status after the signal; -1 when it did not end by itself
    // within the limit or ended by a signal.
    int StopWith(int signal) {
        if (!Running())
            return -1;
        kill(pid, signal);
        const Clock::time_point start = Clock::now();
        while (!HasExited()) {
            if (SecondsSince(start) > WaitLimit)
                return -1;
            Sleep();
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    bool HasExited() {
        if (!exited && pid > 0 && waitpid(pid, &status, WNOHANG) == pid)
            exited = true;
        return exited;
    }

    fs::path log;
    pid_t pid = -1;
    int status = 0;
    bool exited = false;
};

class LiveProcessTest : public ::testing::Test {
protected:
    void SetUp() override { fs::copy(VYN_DATA_DIR, data, fs::copy_options::recursive); }

    ScratchFolder scratch{"live-process"};
    const fs::path data = scratch / "data";
};

TEST_F(LiveProcessTest, ASaveChangesThePictureABrokenOneKeepsItAndTheNextGoodOneRecovers) {
    const fs::path julia = data / "julia.vyn";
    const std::string original = Slurp(julia);
    const std::string key = "\"orbit radius\",\"value\":0.7885";
    ASSERT_NE(original.find(key), std::string::npos) << "the test's value is not in " << julia;
    std::string changed = original;
    changed.replace(changed.find(key), key.size(), "\"orbit radius\",\"value\":0.3");
    const fs::path shot = scratch / "shot.png";

    LiveProcess live(
        {"--data", data.string(), "--from", "65", "--paused", "--size", "320x180", "--snapshot", shot.string()},
        scratch / "log.txt");
    ASSERT_TRUE(
        live.WaitForLine(MessageLine(LiveMessages::Playing, data.string().c_str(), 65.0, ", paused"), 1, StartLimit))
        << live.Log();
    const Image before = live.Snapshot(shot);
    ASSERT_EQ(before.width, 320) << live.Log();
    ASSERT_EQ(before.height, 180);
    EXPECT_EQ(live.Snapshot(shot).rgb, before.rgb) << "a paused show draws one picture";

    // The picture changes after the save; how long that took is printed.
    SaveByRename(julia, changed);
    const Clock::time_point saved = Clock::now();
    Image after;
    do
        after = live.Snapshot(shot);
    while (!after.rgb.empty() && after.rgb == before.rgb && SecondsSince(saved) < WaitLimit);
    std::cout << "The picture changed " << SecondsSince(saved) << " s after the save\n";
    EXPECT_NE(after.rgb, before.rgb);
    EXPECT_EQ(Count(live.Log(), MessageLine(LiveMessages::Reloaded, julia.string().c_str())), 1u) << live.Log();

    // Cut off mid-way, as a crashed editor would leave it.
    SaveByRename(julia, original.substr(0, original.size() / 2));
    EXPECT_TRUE(live.WaitForLine(MessageLine(LiveMessages::KeptLastGoodVersion, julia.string().c_str()))) << live.Log();
    EXPECT_EQ(live.Snapshot(shot).rgb, after.rgb);

    SaveByRename(julia, original);
    EXPECT_TRUE(live.WaitForLine(MessageLine(LiveMessages::Reloaded, julia.string().c_str()), 2)) << live.Log();
    EXPECT_EQ(live.Snapshot(shot).rgb, before.rgb);

    EXPECT_EQ(live.StopWith(SIGTERM), 143) << live.Log();
}

// A document whose stubs are kept in files: saving one reloads the document,
// and a save the driver refuses keeps the last good version.
TEST_F(LiveProcessTest, ASavedStubFileReloadsItsDocument) {
    const fs::path show = scratch / "show";
    fs::create_directories(show / "stubs/colours");
    std::ofstream(show / "timeline.json") << R"({"version": 1, "soundtrack": "none.mp3", "length": 10,
  "parts": [{"name": "picture", "document": "scene.vyn", "window": [0, 10]}]})";
    std::ofstream(show / "stubs/place.glsl") << ":name \"place\"\n:input vec3 aPosition\n"
                                                "SHADER { gl_Position = vec4(aPosition, 1.0); }\n";
    const fs::path paint = show / "stubs/colours/paint.glsl";
    const std::string red =
        ":name \"paint\"\n:output vec4 fragColor\nSHADER { fragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
    std::ofstream(paint) << red;
    std::ofstream(show / "scene.vyn") << R"({"nodes": [
  {"node": "Document", "id": 1, "slots": {"graphs": [2]}},
  {"node": "Graph", "id": 2, "slots": {"nodes": [3, 4, 5, 6, 7, 8, 9, 10]}},
  {"node": "Static Mesh", "id": 3, "format": 1, "vertexcount": 3, "vertices": [-1, -1, 0, 3, -1, 0, -1, 3, 0]},
  {"node": "Stub", "id": 4, "file": "stubs/place.glsl"},
  {"node": "Stub", "id": 5, "file": "stubs/colours/paint.glsl"},
  {"node": "Pass", "id": 6, "slots": {"Vertex shader": 4, "Fragment shader": 5}},
  {"node": "Material", "id": 7, "slots": {"Solid Pass": 6}},
  {"node": "Drawable", "id": 8, "slots": {"Mesh": 3, "Material": 7}},
  {"node": "Camera", "id": 9},
  {"node": "Scene", "id": 10, "name": "scene", "slots": {"Drawables": [8], "Camera": 9}}]})";
    const fs::path shot = scratch / "shot.png";
    const std::string document = (show / "scene.vyn").string();

    LiveProcess live(
        {"--data", show.string(), "--from", "1", "--paused", "--size", "64x36", "--snapshot", shot.string()},
        scratch / "log.txt");
    ASSERT_TRUE(
        live.WaitForLine(MessageLine(LiveMessages::Playing, show.string().c_str(), 1.0, ", paused"), 1, StartLimit))
        << live.Log();
    const Image before = live.Snapshot(shot);
    ASSERT_EQ(before.width, 64) << live.Log();
    EXPECT_EQ(before.At(32, 18)[0], 255);

    SaveByRename(paint, ":name \"paint\"\n:output vec4 fragColor\nSHADER { fragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n");
    EXPECT_TRUE(live.WaitForLine(MessageLine(LiveMessages::Reloaded, document.c_str()))) << live.Log();
    const Image blue = live.Snapshot(shot);
    ASSERT_EQ(blue.width, 64) << live.Log();
    EXPECT_EQ(blue.At(32, 18)[0], 0);
    EXPECT_EQ(blue.At(32, 18)[2], 255);

    SaveByRename(paint, ":name \"paint\"\n:output vec4 fragColor\nSHADER { fragColor = vec4(0.0, 0.0, 1.0); }\n");
    EXPECT_TRUE(live.WaitForLine(MessageLine(LiveMessages::KeptLastGoodVersion, document.c_str()))) << live.Log();
    EXPECT_EQ(live.Snapshot(shot).rgb, blue.rgb);
    EXPECT_EQ(live.StopWith(SIGTERM), 143) << live.Log();
}

TEST_F(LiveProcessTest, CtrlCEndsItCleanlyWithTheStatusOfAnInterruption) {
    // One cheap part keeps the start short.
    std::ofstream(data / "timeline.json", std::ios::trunc)
        << R"({"version": 1, "soundtrack": "013b.mp3", "length": 112, "sections": [],
              "parts": [{"name": "julia", "document": "julia.vyn", "window": [60, 72]}]})";
    LiveProcess live({"--data", data.string(), "--from", "61", "--size", "160x90"}, scratch / "log.txt");
    ASSERT_TRUE(live.WaitForLine("Playing", 1, StartLimit)) << live.Log();
    EXPECT_EQ(live.StopWith(SIGINT), 130) << live.Log();
}

// Paths are bytes: a folder named outside ASCII plays in any locale.
TEST_F(LiveProcessTest, AFolderNamedOutsideAsciiPlaysInTheCLocale) {
    const fs::path named = scratch / "d\xC3\xA1ta-\xE2\x82\xAC";
    fs::rename(data, named);
    std::ofstream(named / "timeline.json", std::ios::trunc)
        << R"({"version": 1, "soundtrack": "013b.mp3", "length": 112, "sections": [],
              "parts": [{"name": "julia", "document": "julia.vyn", "window": [60, 72]}]})";
    const char* locale = std::getenv("LC_ALL");
    const std::string kept = locale != nullptr ? locale : "";
    setenv("LC_ALL", "C", 1);
    LiveProcess live({"--data", named.string(), "--from", "61", "--size", "160x90"}, scratch / "log.txt");
    if (locale != nullptr)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
    ASSERT_TRUE(live.WaitForLine("Playing", 1, StartLimit)) << live.Log();
    EXPECT_EQ(live.StopWith(SIGINT), 130) << live.Log();
}

TEST_F(LiveProcessTest, AFolderWithoutATimelineIsRefused) {
    const ToolRun run =
        RunVyn("live --data '" + (scratch / "nowhere").string() + "'", scratch.Path(), "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(MessageLine(PlayerMessages::NoTimelineFile,
                                       (scratch / "nowhere" / "timeline.json").string().c_str())),
              std::string::npos)
        << run.err;
}

// A soundtrack that is a named pipe or a device leaves the show silent
// without holding it up, and a snapshot that would replace a file the show
// reads (through a link with a picture's name; any other name is refused on
// the command line) is not written: the file is still there, unchanged.
TEST_F(LiveProcessTest, APipeForASoundtrackAndASnapshotOverTheTimelineHarmNothing) {
    for (const std::string& soundtrack : {std::string("pipe.mp3"), std::string("/dev/zero")}) {
        SCOPED_TRACE(soundtrack);
        fs::remove(data / "pipe.mp3");
        ASSERT_EQ(mkfifo((data / "pipe.mp3").c_str(), 0600), 0);
        const fs::path timeline = data / "timeline.json";
        std::ofstream(timeline, std::ios::trunc)
            << R"({"version": 1, "soundtrack": ")" << soundtrack << R"(", "length": 112, "sections": [],
                  "parts": [{"name": "julia", "document": "julia.vyn", "window": [60, 72]}]})";
        const std::string before = Slurp(timeline);
        // A picture's name, for the timeline under another name.
        const fs::path shot = data / "shot.png";
        fs::remove(shot);
        fs::create_symlink(timeline, shot);
        LiveProcess live({"--data", data.string(), "--from", "61", "--size", "160x90", "--snapshot", shot.string()},
                         scratch / "log.txt");
        ASSERT_TRUE(live.WaitForLine("Playing", 1, StartLimit)) << live.Log();
        const std::string shown = soundtrack[0] == '/' ? soundtrack : (data / soundtrack).string();
        EXPECT_EQ(Count(live.Log(), MessageLine(LiveMessages::NoMusic, shown.c_str())), 1u) << live.Log();
        live.Signal(SIGUSR1);
        EXPECT_TRUE(live.WaitForLine(
            MessageLine(LiveMessages::SnapshotNamesInput, shot.string().c_str(), timeline.string().c_str())))
            << live.Log();
        EXPECT_EQ(Slurp(timeline), before);
        EXPECT_EQ(live.StopWith(SIGINT), 130) << live.Log();
    }
}

}  // namespace
