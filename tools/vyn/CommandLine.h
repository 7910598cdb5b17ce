#pragma once
// The command line of `vyn`: one command and its arguments.
//
//   vyn --help
//   vyn check FILE...
//   vyn shaders FILE
//   vyn render FILE --time T --out FILE.png [--size WxH] [--bare]
//   vyn capture --out DIR|FILE.mp4 [--fps N] [--from S] [--to S] [--size WxH] [--data DIR]
//   vyn timeline [FILE] [--time T] [--plot FILE.png]
//   vyn live [--data DIR] [--from T] [--size WxH] [--fullscreen] [--overlay] [--paused] [--snapshot FILE.png]
//
// Options may come in any order after the command. A new command adds a
// value to ToolCommand, a branch to ParseCommandLine and a line to the help.

#include <string>
#include <vector>

enum class ToolCommand { Help, Check, Shaders, Render, Capture, Timeline, Live };

struct ToolOptions {
    ToolCommand command = ToolCommand::Help;
    std::vector<std::string> files;
    float time = 0.0f;                   // seconds, broadcast before rendering
    bool timeGiven = false;              // timeline: --time was given
    bool bare = false;                   // render: the document alone, without its timeline row
    std::string out;                     // PNG path (render, timeline --plot); directory or .mp4 path (capture)
    int width = 1280;                    // pixels
    int height = 720;                    // pixels
    int fps = 60;                        // capture: frames per second
    double from = 0.0;                   // capture: show time of the first frame, seconds
    double to = -1.0;                    // capture: frames are taken before this show time, seconds;
                                         // below 0 (not given): the show's length
    std::string dataDirectory = "data";  // capture, live: where the show's timeline and documents are
    bool fullscreen = false;             // live
    bool overlay = false;                // live: start with the overlay shown
    bool paused = false;                 // live: start paused
    std::string snapshot;                // live: the PNG that SIGUSR1 writes
};

struct ParsedCommandLine {
    ToolOptions options;
    std::string error;  // empty when the command line is usable
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Shared by the parsers of the commands: false for text that is not one.
bool ParseSize(const std::string& text, int& width, int& height);
bool ParseSeconds(const std::string& text, double& value);

// The --help text, lines ending in "\n".
const char* HelpText();

// Exit statuses shared by the commands.
enum : int {
    ExitOk = 0,         // done, nothing logged at warning level or above
    ExitProblems = 1,   // done, but errors or warnings were logged
    ExitFailed = 2,     // a file unreadable or rejected, or the result not made
    ExitUsage = 3,      // the command line is unusable
    ExitNoContext = 4,  // no OpenGL context could be opened
};
