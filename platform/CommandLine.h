#pragma once
// Command-line manners shared by the programs, on CLI11: --help and
// --version answered on standard output with status 0 (`PROGRAM COMMAND
// --help` shows that command's usage), a fault answered on standard error
// with one line naming it and one pointing at --help, and status
// ExitUsage. `--option=value` and `--` come with CLI11.

#include "platform/ExitStatus.h"

#include <CLI/CLI.hpp>

#include <string>

namespace CommandLine {

constexpr int MaxPictureSide = 16384;  // pixels

// Sets the help's layout (an option's value and default, without CLI11's
// lists of exclusions and checks) and adds --version, which prints
// "NAME VERSION" (the app's name). For the top app, before its commands.
void Prepare(CLI::App& app);

// Reads the arguments into app. -1 when the program goes on; otherwise the
// status to end with, once help, version or the fault has been printed.
int Read(CLI::App& app, int argc, const char* const* argv);

// Flushes standard output. When it could not be written in full (a full
// disk, a closed pipe), says so on standard error ("PROGRAM: cannot write
// standard output: REASON") and returns ExitFailed; else `status`. The last
// step of a program that writes to standard output.
int FinishOutput(const std::string& program, int status);

// "WIDTHxHEIGHT", each side 1 to MaxPictureSide; false for anything else.
bool ParsePictureSize(const std::string& text, int& width, int& height);

// A check that the value is a finite number (CLI11 reads "nan" and "inf").
CLI::Validator FiniteNumber();

// An option NAME taking WIDTHxHEIGHT into width and height, which hold the
// default.
CLI::Option* AddPictureSize(CLI::App& app, const std::string& name, int& width, int& height,
                            const std::string& description);

// An option NAME taking 1, 2, 4, 8 or 16 samples a pixel into samples,
// which holds the default.
CLI::Option* AddSamples(CLI::App& app, const std::string& name, int& samples);

}  // namespace CommandLine
