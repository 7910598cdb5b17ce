// The command lines of vyn, vyn-player and vyn-author: help, version, usage
// faults and their exit statuses, `--option=value` and `--`, as a table of
// argument lists with the status and the first line each must give (on
// standard output for status 0 and for check's summaries, else on standard
// error).

#include "LogCapture.h"
#include "ScratchFolder.h"
#include "VynProcess.h"
#include "tools/author/AuthorMessages.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// One row of the table: the program name picks which binary runs, the arguments go to RunProgram
// as one string, and the run must end with the given status and give the given first line on the
// stream onOutput names.
struct Case {
    const char* program;
    // All arguments as one string, handed to RunProgram as it stands; the empty string runs the
    // program with none, as the "no command given" and "DIR is required" rows expect.
    const char* arguments;
    int status;
    // For a row whose arguments are exactly "--version", this holds only the program's name: the
    // loop appends Version, so "vyn" is compared as "vyn " followed by VYN_VERSION.
    std::string firstLine;
    bool onOutput;  // the line is the first of standard output, else of standard error
};

// A leading space and then the build's version, so that "vyn" + Version reads as the whole first
// line a --version run prints.
const std::string Version = std::string(" ") + VYN_VERSION;
const std::string Vyn = VYN_TOOL_PATH;
const std::string Player = VYN_PLAYER_PATH;
const std::string Author = VYN_AUTHOR_PATH;

// Every row runs with the same scratch folder, so no row may depend on files that another row
// leaves behind.
TEST(CommandLines, AnswerHelpVersionAndFaultsWithTheirStatus) {
    const ScratchFolder scratch("command-lines");
    // Status 0 is help and version, 3 is a usage fault and 2 a failure at run time. For example,
    // after "--", "-missing.vyn" is taken as a file and not as an option, so check reports it
    // unreadable in its summary on standard output with status 2.
    const Case cases[] = {
        // vyn
        {"vyn", "--help", 0,
         "The document maker's command line: loads vyn documents with the player's engine on a hidden", true},
        {"vyn", "--version", 0, "vyn", true},
        {"vyn", "", 3, "vyn: no command given", false},
        {"vyn", "frobnicate x", 3, "vyn: unknown command 'frobnicate'", false},
        {"vyn", "check --help", 0, "Load each document and evaluate every node of its first graph once", true},
        {"vyn", "render --help", 0,
         "Render the node named \"scene\" at a show time into a picture, as the show draws it then", true},
        {"vyn", "help check", 0, "Load each document and evaluate every node of its first graph once", true},
        {"vyn", "help nope", 3, "vyn help: unknown command 'nope'", false},
        {"vyn", "capture --help", 0,
         "Render the show offscreen, frame by frame as the player draws it, into PNG frames or a video", true},
        {"vyn", "check --bogus a.vyn", 3, "vyn check: The following argument was not expected: --bogus", false},
        {"vyn", "check -- -missing.vyn", 2, "-missing.vyn: unreadable", true},
        {"vyn", "shaders a b", 3, "vyn shaders: The following argument was not expected: b", false},
        {"vyn", "render a --out b.png", 3, "vyn render: --time is required", false},
        {"vyn", "render a --time=x --out=b.png", 3, "vyn render: --time: needs a finite number, not 'x'", false},
        {"vyn", "render a --time 1 --out b.png --size 0x10", 3,
         "vyn render: --size: needs WIDTHxHEIGHT, each 1 to 16384, not '0x10'", false},
        {"vyn", "render a --time 1 --out b.png --msaa 3", 3, "vyn render: --msaa: 3 not in {1,2,4,8,16}", false},
        {"vyn", "render a --time 1 --out b.gif", 3,
         "vyn render: --out: 'b.gif' is neither a PNG (.png) nor a JPEG (.jpg, .jpeg) picture, nor - for standard "
         "output",
         false},
        {"vyn", "capture", 3,
         "vyn capture: needs --out, a folder or a video file, or --manifest (or --verify MANIFEST)", false},
        {"vyn", "capture --out show.png", 3,
         "vyn capture: --out: 'show.png' is neither a video (.mp4, .mov, .mkv, .webm) nor a folder (a name without an "
         "extension), nor - for a video on standard output",
         false},
        {"vyn", "capture --out - --manifest -", 3,
         "vyn capture: --out - and --manifest - would both write standard output", false},
        {"vyn", "capture --manifest m.txt --crf 20", 3,
         "vyn capture: --preset and --crf set the video encoder; there is no --out video", false},
        {"vyn", "capture --out f --from=5 --to=2", 3, "vyn capture: needs 0 <= --from < --to", false},
        {"vyn", "capture --out f --fps 2 --from 1.1 --to 1.2", 3,
         "vyn capture: no frame at 2 fps falls between --from and --to", false},
        {"vyn", "capture --verify m.txt --out f", 3, "vyn capture: --out excludes --verify", false},
        {"vyn", "capture --out f --crf 20", 3,
         "vyn capture: --preset and --crf set the video encoder; --out 'f' is a folder", false},
        {"vyn", "capture --out v.webm --preset fast", 3,
         "vyn capture: --preset: sets x264's speed, for .mp4, .mov and .mkv; .webm is VP9", false},
        {"vyn", "capture --out v.mp4 --crf 52", 3, "vyn capture: --crf: 52 is beyond H.264's 51", false},
        {"vyn", "capture --out v.mp4 --preset quick", 3,
         "vyn capture: --preset: quick not in {ultrafast,superfast,veryfast,faster,fast,medium,slow,slower,veryslow}",
         false},
        // vyn-player: --help prints its usage instead of starting the show
        {"vyn-player", "--help", 0,
         "Plays the show with its music, fullscreen at the display's own resolution, the picture kept", true},
        {"vyn-player", "--version", 0, "vyn-player", true},
        {"vyn-player", "--window 10", 3, "vyn-player: --window: needs WIDTHxHEIGHT, each 1 to 16384, not '10'", false},
        {"vyn-player", "--msaa=3", 3, "vyn-player: --msaa: 3 not in {1,2,4,8,16}", false},
        {"vyn-player", "extra", 3, "vyn-player: The following argument was not expected: extra", false},
        // vyn-author
        {"vyn-author", "--help", 0,
         "Writes the show's data: the seven documents (.vyn) and the soundtrack (013b.mp3), the same", true},
        {"vyn-author", "--version", 0, "vyn-author", true},
        {"vyn-author", "", 3, "vyn-author: DIR is required", false},
        {"vyn-author", "--frobnicate x", 3, "vyn-author: The following argument was not expected: --frobnicate", false},
        {"vyn-author", "/dev/null/data", 2, MessageLine(AuthorMessages::CannotCreateFolder, "/dev/null/data"), false},
    };
    for (const Case& c : cases) {
        const std::string program = c.program;
        // Any program name other than "vyn" and "vyn-player" runs the author tool, so a misspelt
        // name in the table runs vyn-author.
        const std::string path = program == "vyn" ? Vyn : program == "vyn-player" ? Player : Author;
        const ToolRun run = RunProgram(path, c.arguments, scratch);
        // Names the failing row in each expectation's message, since all rows share one test.
        const std::string label = program + " " + c.arguments;
        // Standard error goes with the message, so a wrong status shows what the program said.
        EXPECT_EQ(run.status, c.status) << label << "\n" << run.err;
        std::string expected = c.firstLine;
        // Only the exact argument "--version" gets the suffix; "help check" or a "--version"
        // combined with other arguments would be compared as written.
        if (std::string(c.arguments) == "--version")
            expected += Version;
        // FirstLine picks only the first line, so help texts may change below their opening line
        // without breaking the table.
        EXPECT_EQ(FirstLine(c.onOutput ? run.out : run.err), expected) << label;
        // A fault points at the usage of what was asked for.
        if (c.status == 3) {
            // The usage hint must follow a newline, so it can never be the first line that was
            // checked above. Its prefix uses the short program name, not the binary's path, e.g.
            // "\nTry 'vyn" for "vyn render a --time=x --out=b.png".
            EXPECT_NE(run.err.find("\nTry '" + program), std::string::npos) << label;
        }
    }
}

TEST(CommandLines, HelpAsACommandSaysWhatHelpAsAnOptionSays) {
    // The process id keeps parallel runs of this test out of each other's folders.
    const fs::path scratch = fs::temp_directory_path() / ("vyn-command-help-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    // Each pair asks for the same help in two ways; plain "help" must match "--help".
    for (auto [command, option] : {std::pair{"help", "--help"}, std::pair{"help capture", "capture --help"},
                                   std::pair{"help render", "render --help"}}) {
        const ToolRun asked = RunProgram(Vyn, command, scratch);
        const ToolRun usual = RunProgram(Vyn, option, scratch);
        EXPECT_EQ(asked.status, 0) << command;
        // Without this, two runs that both printed nothing would pass as equal.
        EXPECT_FALSE(asked.out.empty()) << command;
        // The whole of standard output is compared here, not only its first line as in the table.
        EXPECT_EQ(asked.out, usual.out) << command;
    }
    fs::remove_all(scratch);
}

// Standard output that cannot be written (a full disk) is a failure, for
// every program and command that writes to it, help included.
TEST(CommandLines, AFailedWriteToStandardOutputIsAFailure) {
    const fs::path scratch = fs::temp_directory_path() / ("vyn-command-full-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const std::string document = std::string(VYN_SOURCE_DIR) + "/docs/first-scene.vyn";
    const fs::path timeline = scratch / "timeline.json";
    // The temporary stream closes at the end of the statement, so the timeline is complete on disk
    // before any run reads it.
    std::ofstream(timeline) << R"({"version": 1, "soundtrack": "a.mp3", "length": 10, "sections": [],
        "parts": [{"name": "a", "document": "a.vyn", "window": [0, 10]}]})";
    // Each pair writes to standard output when it succeeds: help, version, the message list and
    // the summaries of check, shaders and timeline.
    const std::pair<std::string, std::string> cases[] = {
        {Vyn, "--help"},
        {Vyn, "--version"},
        {Vyn, "help"},
        {Vyn, "messages"},
        {Vyn, "check '" + document + "'"},
        {Vyn, "shaders '" + document + "'"},
        {Vyn, "timeline '" + timeline.string() + "'"},
        {Player, "--help"},
        {Author, "--help"},
    };
    for (const auto& [program, arguments] : cases) {
        const std::string err = (scratch / "err.txt").string();
        // The shell sends standard output to /dev/full, where every write fails for lack of space,
        // and standard error to a file. The program's path is quoted here; the arguments carry
        // their own quotes, as the document and timeline paths do.
        const int raw = std::system(("'" + program + "' " + arguments + " >/dev/full 2>'" + err + "'").c_str());
        const std::string label = fs::path(program).filename().string() + " " + arguments;
        // A run ended by a signal has no exit status to compare, so the test stops here.
        ASSERT_TRUE(WIFEXITED(raw)) << label;
        EXPECT_EQ(WEXITSTATUS(raw), 2) << label;
        // Only the fixed part is matched: the text after it is the system's reason for the failed
        // write.
        EXPECT_NE(Slurp(err).find(": cannot write standard output: "), std::string::npos) << label << "\n"
                                                                                          << Slurp(err);
    }
    fs::remove_all(scratch);
}

}  // namespace
