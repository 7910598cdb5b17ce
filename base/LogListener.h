#pragma once
// The log listener of the player and the tools: every line goes to standard
// error as UTF-8, followed by "\n".
//
// Narrow messages reach the Logger as UTF-8 bytes from documents and are
// widened byte by byte into 0xFF80..0xFFFF; those characters are turned back
// into their bytes here so that the text reads as it was written. Bytes that
// do not form UTF-8 are written as "\xNN", so every line is valid UTF-8.
// Everything else is encoded as UTF-8 from UTF-16 (surrogate pairs joined,
// an unpaired surrogate as U+FFFD).
//
// Wide messages therefore must not carry the characters U+FF80..U+FFFF
// themselves (they would read as widened bytes): text from outside, paths
// included, is logged through the narrow entry as bytes.

#include "Logger.h"

#include <string>

std::string LineToUtf8(const wchar_t* line);

// Writes the line unless its level is below the one SetStderrLogLevel gave.
void LogListener(LogLevel level, const wchar_t* line);

// Registers LogListener with the Logger.
void RegisterStderrLogListener();

// The lowest level LogListener writes: LogInfo (every line, the default) or,
// for a quiet command line, LogWarning (warnings and errors only).
void SetStderrLogLevel(LogLevel lowest);
