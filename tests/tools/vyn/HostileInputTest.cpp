// Outside input as a hostile or careless user gives it to the programs: named
// pipes and devices where files belong, counts and sizes that multiply,
// control bytes in names, manifests that lie, and outputs that name what
// the run reads. Each case runs the program in a small show folder of its
// own, with a bound on its time and memory that catches a hang or a runaway
// (not a speed), and expects its one line; where data could be lost, the
// file is still there afterwards, unchanged.

#include "LogCapture.h"
#include "VynProcess.h"
#include "base/BaseMessages.h"
#include "platform/PlatformMessages.h"
#include "player/PlayerMessages.h"
#include "tools/vyn/Command.h"
#include "tools/vyn/VynMessages.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Far above what any case needs (a check of the show stays under 1 GB of
// address space, llvmpipe's threads included), far below what the faults
// took (1.6 GB of /dev/zero after 8 s, 2.9 GB for 2,000 rows).
constexpr long MemoryKilobytes = 1500000;
// The bound on a run's time: a run that outlasts it is killed, so a hang ends one case instead of
// the whole test.
constexpr int Seconds = 90;

// A show folder: data/ with julia.vyn and the soundtrack, and the timeline
// each case writes.
class Folder {
public:
    // Anything left at this path is removed first, so each case starts from the same files.
    explicit Folder(const fs::path& root) : dir(root) {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // The document is a copy, so a run that wrote over data/julia.vyn would change only this
        // folder; the soundtrack is a link to the source's file.
        fs::copy_file(fs::path(VYN_DATA_DIR) / "julia.vyn", dir / "data" / "julia.vyn");
        fs::create_symlink(fs::path(VYN_DATA_DIR) / "013b.mp3", dir / "data" / "013b.mp3");
        // A valid default timeline, so a case with no make function still runs on a whole show;
        // cases that call Timeline replace it.
        Timeline("013b.mp3", Julia());
    }

    // A part showing julia.vyn, with tracks when given.
    static std::string Julia(const std::string& name = "julia", const std::string& tracks = "") {
        // The text of one part object. For example, Julia("p0") gives {"name": "p0", "document":
        // "julia.vyn", "window": [0, 2]}, and passing tracks T adds , "tracks": [T] before the
        // closing brace.
        return R"({"name": ")" + name + R"(", "document": "julia.vyn", "window": [0, 2])" +
               (tracks.empty() ? "" : R"(, "tracks": [)" + tracks + "]") + "}";
    }

    void Timeline(const std::string& soundtrack, const std::string& parts, const std::string& length = "2") {
        Write("data/timeline.json", R"({"version": 1, "soundtrack": ")" + soundtrack + R"(", "length": )" + length +
                                        R"(, "parts": [)" + parts + "]}");
    }
    void Write(const std::string& name, const std::string& text) const {
        // Binary mode keeps bytes such as CR as they are, and trunc replaces a file that is
        // already there.
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << text;
    }
    // An ASSERT in a helper returns only from the helper: if mkfifo fails, the failure is recorded
    // but the case still goes on.
    void Pipe(const std::string& name) const { ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0); }
    // An ffmpeg on PATH that reads nothing and fails.
    void FailingEncoder() const {
        fs::create_directories(dir / "bin");
        Write("bin/ffmpeg", "#!/bin/sh\nexit 1\n");
        // owner_all makes the script executable; a case's environment has to put bin first on PATH
        // for it to be found.
        fs::permissions(dir / "bin" / "ffmpeg", fs::perms::owner_all);
    }

    fs::path dir;
};

// Whole lines expected on standard error; one that starts with "out:" is
// looked for in standard output, which stays short.
struct Expected {
    // An empty Expected, as {} in a row gives, checks no lines.
    Expected() = default;
    // These constructors let a row give its lines as a std::string, a C string or a braced list.
    Expected(std::string line) : lines{std::move(line)} {}
    Expected(const char* line) : lines{line} {}
    Expected(std::initializer_list<std::string> all) : lines(all) {}
    std::vector<std::string> lines;
};

struct Case {
    const char* what;
    // May be null, and the folder then keeps its default timeline.
    std::function<void(Folder&)> make;
    std::string command;  // a program and its arguments, run in the folder
    int status;
    Expected lines;
    // Read before the run and compared after it, byte for byte.
    std::string kept{};         // a file that must be there afterwards, unchanged
    // Placed between env and timeout, so empty means the inherited environment; relative values
    // such as PATH=bin:... resolve in the case's folder, because the command first changes into
    // it.
    std::string environment{};  // assignments for the program
    // When set, the case is skipped if no ffmpeg is on PATH, and -x.mp4 must exist after the run.
    bool needsFfmpeg = false;
    std::string gone{};  // a file the run must not leave behind
};

// Quoted, because the command line goes through the shell.
const std::string Vyn = std::string("'") + VYN_TOOL_PATH + "'";
const std::string Player = std::string("'") + VYN_PLAYER_PATH + "'";

// Parts named p0, p1, ..., all showing julia.vyn with the same tracks, joined by commas for the
// parts array.
std::string Rows(int count, const std::string& tracks) {
    std::string rows;
    for (int i = 0; i < count; ++i)
        rows += (i > 0 ? ", " : "") + Folder::Julia("p" + std::to_string(i), tracks);
    return rows;
}

// Times are i * 0.0005 written by std::to_string with six decimals, e.g. 0.000000, 0.000500,
// 0.001000; the values cycle through 0 to 6. With 3,000 keys the last time is 1.499500, inside the
// part's window [0, 2).
std::string Keys(int count) {
    std::string keys;
    for (int i = 0; i < count; ++i)
        keys += std::string(i > 0 ? ", " : "") + R"({"time": )" + std::to_string(i * 0.0005) + R"(, "value": )" +
                std::to_string(i % 7) + "}";
    return keys;
}

std::string Manifest(const std::string& header, const std::string& frame) {
    return "vyn-manifest 1 " + header + "\n" + frame + "\n";
}

// A well-formed frame line for frame 0 at 0 s, for the rows where only the header is at fault.
const std::string Frame = "0 0 0123456789abcdef";

std::string NotRegular(const char* path, const char* kind) {
    return MessageLine(BaseMessages::NotARegularFile, path, kind);
}

std::string NoSoundtrack(const char* path, const char* why) {
    return MessageLine(PlatformMessages::CannotPlaySoundtrack, path, why);
}

std::string ManifestLine(const char* why) { return MessageLine(VynMessages::ManifestLineInvalid, "m.txt", 2, why); }

std::string ManifestSettings(const char* why) {
    return MessageLine(VynMessages::ManifestSettingsRefused, "m.txt", why);
}

// The reason shared by the 2^31, 2^63 and 1e39 rows.
const char* const TooLarge = "a number too large to be a frame's or its time";

std::vector<Case> Cases() {
    // The reasons the programs give for a named pipe and a character device.
    const std::string pipe = "it is a named pipe, not a regular file";
    const std::string device = "it is a character device, not a regular file";
    return {
        // Named pipes and devices: refused at once, never waited on or read.
        {"a soundtrack that is a named pipe",
         [](Folder& f) {
             f.Pipe("data/song.mp3");
             // A relative soundtrack is found beside the timeline, so the expected path is
             // data/song.mp3; "/dev/zero" stays absolute, and "." becomes "data/.".
             f.Timeline("song.mp3", Folder::Julia());
         },
         Vyn + " check data/timeline.json", ExitProblems, NoSoundtrack("data/song.mp3", pipe.c_str())},
        {"a soundtrack that is a device", [](Folder& f) { f.Timeline("/dev/zero", Folder::Julia()); },
         Vyn + " check data/timeline.json", ExitProblems, NoSoundtrack("/dev/zero", device.c_str())},
        {"a soundtrack that is a folder", [](Folder& f) { f.Timeline(".", Folder::Julia()); },
         Vyn + " check data/timeline.json", ExitProblems, NoSoundtrack("data/.", "it is a folder, not a regular file")},
        {"a missing soundtrack", [](Folder& f) { f.Timeline("none.mp3", Folder::Julia()); },
         Vyn + " check data/timeline.json", ExitProblems, NoSoundtrack("data/none.mp3", "No such file or directory")},
        {"a document that is a named pipe",
         [](Folder& f) {
             f.Pipe("data/pipe.vyn");
             // A second, unnamed part points at the pipe, while the first part stays valid.
             f.Timeline("013b.mp3", Folder::Julia() + R"(, {"document": "pipe.vyn", "window": [0, 1]})");
         },
         Vyn + " check data/timeline.json", ExitProblems, NotRegular("data/pipe.vyn", "a named pipe")},
        {"a named pipe to check", [](Folder& f) { f.Pipe("pipe.vyn"); }, Vyn + " check pipe.vyn", ExitFailed,
         NotRegular("pipe.vyn", "a named pipe")},
        {"a named pipe to verify", [](Folder& f) { f.Pipe("m.txt"); }, Vyn + " capture --data data --verify m.txt",
         ExitFailed, MessageLine(VynMessages::CannotReadManifest, "m.txt", pipe.c_str())},
        {"the player with a device for a soundtrack", [](Folder& f) { f.Timeline("/dev/zero", Folder::Julia(), "1"); },
         Player + " --window 64x36", 0, NoSoundtrack("/dev/zero", device.c_str()), "", "SDL_AUDIODRIVER=dummy"},
        {"the player with a named pipe for a soundtrack",
         [](Folder& f) {
             f.Pipe("data/song.mp3");
             // The player still exits with 0 after saying its line. The show is 1 s long, and the
             // environment selects SDL's dummy audio driver.
             f.Timeline("song.mp3", Folder::Julia(), "1");
         },
         Player + " --window 64x36", 0, NoSoundtrack("data/song.mp3", pipe.c_str()), "", "SDL_AUDIODRIVER=dummy"},
        {"a show baked with a named pipe for a soundtrack",
         [](Folder& f) {
             f.Pipe("data/song.mp3");
             // Bake refuses the pipe outright with ExitFailed, where check only reports it with
             // ExitProblems.
             f.Timeline("song.mp3", Folder::Julia());
         },
         Vyn + " bake --data data --out baked", ExitFailed, NotRegular("data/song.mp3", "a named pipe")},
        {"a show baked with a link to a device for a soundtrack",
         [](Folder& f) {
             // The link is followed: the expected message calls data/zero.mp3 a character device.
             fs::create_symlink("/dev/zero", f.dir / "data" / "zero.mp3");
             f.Timeline("zero.mp3", Folder::Julia());
         },
         Vyn + " bake --data data --out baked", ExitFailed, NotRegular("data/zero.mp3", "a character device")},

        // Counts and sizes: budgeted, each cut said once.
        {"2,000 rows naming one document, with tracks",
         [](Folder& f) { f.Timeline("013b.mp3", Rows(2000, R"({"node": "orbit speed", "ramp": [0, 1]})")); },
         Vyn + " check data/timeline.json",
         ExitProblems,
         {MessageLine(PlayerMessages::TimelineWarning, "data/timeline.json", "",
                      "only the first 256 of its 2000 parts are used"),
          MessageLine(PlayerMessages::DocumentCopiesCut, 251, 4)}},
        {"2,000 rows naming one document, without tracks", [](Folder& f) { f.Timeline("013b.mp3", Rows(2000, "")); },
         Vyn + " capture --data data --from 1 --to 2 --fps 1 --size 32x18 --out frames", ExitProblems,
         MessageLine(PlayerMessages::TimelineWarning, "data/timeline.json", "",
                     "only the first 256 of its 2000 parts are used")},
        {"a show two billion seconds long", [](Folder& f) { f.Timeline("013b.mp3", Folder::Julia(), "2e9"); },
         Vyn + " timeline data/timeline.json --plot plot.png", ExitFailed,
         MessageLine(PlayerMessages::TimelineRejected, "data/timeline.json",
                     "\"length\" must be at most 86400 seconds (a day)")},
        {"30,000 tracks to plot",
         [](Folder& f) {
             std::string tracks;
             for (int i = 0; i < 100; ++i)
                 tracks += std::string(i > 0 ? ", " : "") + R"({"node": "n", "ramp": [0, 1]})";
             // 300 parts of 100 tracks each, 30,000 tracks in all.
             f.Timeline("013b.mp3", Rows(300, tracks));
         },
         Vyn + " timeline data/timeline.json --plot plot.png", ExitProblems,
         MessageLine(VynMessages::PlotCut, 3, 256, 16384)},
        {"3,000 keys to plot",
         [](Folder& f) {
             // A single track of 3,000 keys must plot with status ExitOk and no line at all.
             f.Timeline("013b.mp3", Folder::Julia("julia", R"({"node": "n", "keys": [)" + Keys(3000) + "]}"));
         },
         Vyn + " timeline data/timeline.json --plot plot.png",
         ExitOk,
         {}},
        {"a name of a megabyte", [](Folder& f) { f.Timeline("013b.mp3", Folder::Julia(std::string(1 << 20, 'n'))); },
         Vyn + " timeline data/timeline.json", ExitOk, "out:" + std::string(64, 'n') + "...  [0, 2)"},

        // Control bytes in names are escaped wherever they are shown.
        {"a newline and ESC in a soundtrack's name, checked",
         [](Folder& f) { f.Timeline("a\\nb\\u001b[31m.mp3", Folder::Julia()); }, Vyn + " check data/timeline.json",
         ExitProblems, NoSoundtrack("data/a\\x0Ab\\x1B[31m.mp3", "No such file or directory")},
        {"a newline and ESC in a soundtrack's name, listed",
         [](Folder& f) { f.Timeline("a\\nb\\u001b[31m.mp3", Folder::Julia()); }, Vyn + " timeline data/timeline.json",
         ExitOk, "out:data/timeline.json: 2 s, soundtrack a\\x0Ab\\x1B[31m.mp3"},

        // Manifests: what no capture makes is refused, with its line.
        {"a frame number of 2^31",
         [](Folder& f) {
             // Frame and time are both 2147483648, one past the largest 32-bit int.
             f.Write("m.txt", Manifest("size 32x18 msaa 1 fps 1", "2147483648 2147483648 0123456789abcdef"));
         },
         Vyn + " capture --data data --verify m.txt", ExitFailed, ManifestLine(TooLarge)},
        {"a frame number of 2^63",
         [](Folder& f) {
             // One past the largest 64-bit signed value.
             f.Write("m.txt", Manifest("size 32x18 msaa 1 fps 1", "9223372036854775808 0 0123456789abcdef"));
         },
         Vyn + " capture --data data --verify m.txt", ExitFailed, ManifestLine(TooLarge)},
        {"a time of 1e39",
         [](Folder& f) { f.Write("m.txt", Manifest("size 32x18 msaa 1 fps 1", "0 1e39 0123456789abcdef")); },
         Vyn + " capture --data data --verify m.txt", ExitFailed, ManifestLine(TooLarge)},
        {"a time that is not the frame's",
         [](Folder& f) { f.Write("m.txt", Manifest("size 32x18 msaa 1 fps 2", "3 1 0123456789abcdef")); },
         Vyn + " capture --data data --verify m.txt", ExitFailed,
         ManifestLine("the time is not the frame's: frame N is at N / fps seconds")},
        {"msaa 3", [](Folder& f) { f.Write("m.txt", Manifest("size 32x18 msaa 3 fps 1", Frame)); },
         Vyn + " capture --data data --verify m.txt", ExitFailed,
         ManifestSettings("msaa 3: a capture takes 1, 2, 4, 8 or 16 samples a pixel")},
        {"fps 1000000", [](Folder& f) { f.Write("m.txt", Manifest("size 32x18 msaa 1 fps 1000000", Frame)); },
         Vyn + " capture --data data --verify m.txt", ExitFailed,
         ManifestSettings("fps 1000000: a capture takes 1 to 1000 frames a second")},
        {"a frame of 16384x16384",
         [](Folder& f) { f.Write("m.txt", Manifest("size 16384x16384 msaa 1 fps 1", Frame)); },
         Vyn + " capture --data data --verify m.txt", ExitFailed,
         ManifestSettings("size 16384x16384 at msaa 1: more than 134217728 samples a frame")},
        {"a header with CRLF, read as its lines are",
         [](Folder& f) { f.Write("m.txt", "vyn-manifest 1 size 32x18 msaa 1 fps 1 \r\n" + Frame + " \r\n"); },
         Vyn + " capture --data data --verify m.txt", ExitProblems, "out:frame 0 at 0 s differs: "},

        // Outputs never name inputs, and never replace or remove what was
        // there unless told to.
        {"a manifest over the document", nullptr,
         Vyn + " capture --data data --fps 1 --size 32x18 --out frames --manifest data/julia.vyn", ExitFailed,
         MessageLine(VynMessages::OutputNamesInput, "--manifest", "data/julia.vyn", "data/julia.vyn"),
         "data/julia.vyn"},
        {"a video over the soundtrack",
         [](Folder& f) {
             // A real sound file under a video's name, so that --out names the show's own
             // soundtrack.
             fs::copy_file(fs::path(VYN_DATA_DIR) / "013b.mp3", f.dir / "data" / "song.mkv");
             // Even with --force in the command, an output that is an input is refused.
             f.Timeline("song.mkv", Folder::Julia());
         },
         Vyn + " capture --data data --fps 1 --size 32x18 --force --out data/song.mkv", ExitFailed,
         MessageLine(VynMessages::OutputNamesInput, "--out", "data/song.mkv", "data/song.mkv"), "data/song.mkv"},
        {"a video that exists", [](Folder& f) { f.Write("old.mp4", "my video"); },
         Vyn + " capture --data data --fps 1 --size 32x18 --out old.mp4", ExitFailed,
         MessageLine(VynMessages::OutputExists, "old.mp4"), "old.mp4"},
        {"a video replaced by an encoder that fails",
         [](Folder& f) {
             f.Write("old.mp4", "my video");
             // The encoder exits at once; old.mp4 must keep "my video", and no m.txt may be left.
             f.FailingEncoder();
         },
         Vyn + " capture --data data --fps 30 --size 64x36 --force --out old.mp4 --manifest m.txt",
         ExitFailed,
         {MessageLine(VynMessages::FfmpegStoppedReading, "old.mp4", std::strerror(EPIPE))},
         "old.mp4",
         "PATH=bin:/usr/bin:/bin",
         false,
         "m.txt"},
        {"a video named like an option",
         nullptr,
         Vyn + " capture --data data --fps 1 --size 32x18 --out -x.mp4",
         ExitOk,
         {},
         "",
         "",
         true},
        // A name that no picture has is refused on the command line; a
        // picture's name over a file that is no picture, when it is written.
        {"a plot over the timeline", nullptr, Vyn + " timeline data/timeline.json --plot data/timeline.json",
         ExitUsage, "vyn timeline: --plot: 'data/timeline.json' is neither a PNG (.png) nor a JPEG (.jpg, .jpeg) ",
         "data/timeline.json"},
        {"a picture over the document", nullptr, Vyn + " render data/julia.vyn --time 1 --out data/julia.vyn",
         ExitUsage, "vyn render: --out: 'data/julia.vyn' is neither a PNG (.png) nor a JPEG (.jpg, .jpeg) ",
         "data/julia.vyn"},
        {"a plot over a text named like a picture", [](Folder& f) { f.Write("data/notes.png", "notes"); },
         Vyn + " timeline data/timeline.json --plot data/notes.png", ExitFailed,
         MessageLine(VynMessages::OutputNotAPicture, "data/notes.png"), "data/notes.png"},
        {"a picture over a document named like one", [](Folder& f) { f.Write("data/julia.jpg", "{}"); },
         Vyn + " render data/julia.vyn --time 1 --out data/julia.jpg", ExitFailed,
         MessageLine(VynMessages::OutputNotAPicture, "data/julia.jpg"), "data/julia.jpg"},
    };
}

// Each case gets a folder under root named by its number, and the whole tree goes in TearDown.
class HostileInput : public ::testing::Test {
protected:
    // The process id keeps concurrent runs apart.
    void SetUp() override { root = fs::temp_directory_path() / ("vyn-hostile-" + std::to_string(::getpid())); }
    void TearDown() override { fs::remove_all(root); }

    // The command in the folder, bounded; its output in files beside it.
    static ToolRun RunBounded(const Folder& folder, const Case& c) {
        // For example: cd '<root>/0' && ulimit -v 1500000 && exec env timeout -s KILL 90 '<vyn>'
        // check data/timeline.json >out.txt 2>err.txt. The memory limit, in kilobytes, holds for
        // everything the shell execs. exec replaces the shell, and both output files land in the
        // case's folder.
        const std::string command = "cd '" + folder.dir.string() + "' && ulimit -v " + std::to_string(MemoryKilobytes) +
                                    " && exec env " + c.environment + " timeout -s KILL " + std::to_string(Seconds) +
                                    " " + c.command + " >out.txt 2>err.txt";
        ToolRun run;
        const int raw = std::system(command.c_str());
        // -1 stands for a run ended by a signal; it can never equal an exit status, which is 0 to
        // 255.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = Slurp(folder.dir / "out.txt");
        run.err = Slurp(folder.dir / "err.txt");
        return run;
    }

    fs::path root;
};

// A whole line must match, unless the expected line ends with a space: then it is a prefix, e.g.
// "vyn render: --out: 'data/julia.vyn' is neither ... (.jpg, .jpeg) " matches however the line
// goes on.
bool HasLine(const std::string& text, const std::string& line) {
    for (const std::string& l : Lines(text))
        if (l == line || (line.back() == ' ' && l.rfind(line, 0) == 0))
            return true;
    return false;
}

TEST_F(HostileInput, EachCaseGetsItsLineWithinBoundsAndLosesNothing) {
    const bool ffmpeg = std::system("command -v ffmpeg >/dev/null 2>&1") == 0;
    // Counts only the cases that run, so skipped cases take no folder number.
    int n = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        if (c.needsFfmpeg && !ffmpeg)
            continue;
        // Folder clears and rebuilds this path before each case.
        Folder folder(root / std::to_string(n++));
        if (c.make)
            c.make(folder);
        // Empty when no file is to be kept, and not compared then.
        const std::string kept = c.kept.empty() ? "" : Slurp(folder.dir / c.kept);
        const ToolRun run = RunBounded(folder, c);
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const std::string& line : c.lines.lines) {
            if (line.rfind("out:", 0) == 0) {
                // Matched anywhere in standard output, not as a whole line.
                EXPECT_NE(run.out.find(line.substr(4)), std::string::npos) << run.out.substr(0, 2000);
                // Output must stay short: the megabyte name, for example, must be cut to 64 n's
                // and "...".
                EXPECT_LT(run.out.size(), 4096u);
            } else {
                // Standard error is shown cut to 4,000 bytes, so a runaway output cannot flood the
                // test's report.
                EXPECT_TRUE(HasLine(run.err, line)) << line << "\n" << run.err.substr(0, 4000);
            }
        }
        // Raw control bytes never reach a terminal.
        EXPECT_EQ(run.err.find('\x1B'), std::string::npos);
        EXPECT_EQ(run.out.find('\x1B'), std::string::npos);
        if (!c.kept.empty()) {
            // Still a regular file with the same bytes: old.mp4 must still read "my video".
            EXPECT_TRUE(fs::is_regular_file(folder.dir / c.kept)) << c.kept;
            EXPECT_EQ(Slurp(folder.dir / c.kept), kept) << c.kept;
        }
        if (!c.gone.empty()) {
            // Catches a file left behind by a failed run, such as m.txt after the encoder fails.
            EXPECT_FALSE(fs::exists(folder.dir / c.gone)) << c.gone;
        }
        if (c.needsFfmpeg) {
            // Only the "-x.mp4" row sets needsFfmpeg; this shows that a name starting with '-' was
            // taken as --out's value and written.
            EXPECT_TRUE(fs::is_regular_file(folder.dir / "-x.mp4"));
        }
        // Removes this case's files before the next case, and not only at TearDown.
        fs::remove_all(folder.dir);
    }
}

}  // namespace
