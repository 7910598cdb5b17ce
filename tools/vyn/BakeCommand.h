#pragma once
// `vyn bake FILE.vyn -o OUT.vyn`: the self-contained form of one document,
// every file it references written into it (DocumentBaker.h).
// `vyn bake --data DIR --out DIR`: the same for a whole show folder: the
// timeline as it is, each document it names baked, and its soundtrack.
//
// Returns ExitOk when everything was written, ExitFailed (after the lines
// saying why) when a file could not be read, baked or written; what was
// written before stays.

#include "tools/vyn/Command.h"

#include <string>

void RegisterBakeCommand(CLI::App& vyn, CommandAction& chosen);

int RunBakeDocument(const std::string& file, const std::string& out);
int RunBakeShow(const std::string& data, const std::string& out);
