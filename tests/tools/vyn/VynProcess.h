#pragma once
// Running the vyn program as a separate process, and reading back the PNG
// files it writes (through the golden-image helpers).

#include "GoldenImage.h"

#include <filesystem>
#include <string>
#include <vector>

struct ToolRun {
    int status = -1;  // exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

std::string Slurp(const std::filesystem::path& path);

// Runs `PROGRAM ARGUMENTS` (arguments as a shell would split them) with its
// output captured in files under scratch. environment: assignments put
// before the program, e.g. "PATH=/none".
ToolRun RunProgram(const std::string& program, const std::string& arguments, const std::filesystem::path& scratch,
                   const std::string& environment = "");

// RunProgram of the vyn tool.
ToolRun RunVyn(const std::string& arguments, const std::filesystem::path& scratch, const std::string& environment = "");

// Starts vyn with the arguments, as they are (no shell), its standard output
// and error going to stdout.txt and stderr.txt under scratch; -1 when it
// cannot be started.
int StartVyn(const std::vector<std::string>& arguments, const std::filesystem::path& scratch);
// Waits for a process started so: its exit status, or 128 + the number of
// the signal that ended it.
int WaitForExit(int pid);

// The first line of the text, without its line end.
std::string FirstLine(const std::string& text);

// text split at its line breaks, without them.
std::vector<std::string> Lines(const std::string& text);

using Image = RgbImage;

// An empty image when the file cannot be read as a PNG.
inline Image ReadPng(const std::filesystem::path& path) { return ReadPngImage(path); }
