#pragma once
// The log listener of the player and the tools: every line goes to standard
// error as UTF-8, followed by "\n".
//
// Narrow messages reach the Logger as UTF-8 bytes from documents and are
// widened byte by byte into 0xFF80..0xFFFF; those characters are turned back
// into their bytes here so that the text reads as it was written. Everything
// else is encoded as UTF-8 from UTF-16 (surrogate pairs joined).

#include "Logger.h"

#include <string>

std::string LineToUtf8(const wchar_t* line);

void LogListener(LogLevel level, const wchar_t* line);

// Registers LogListener with the Logger.
void RegisterStderrLogListener();
