#pragma once
// `vyn check FILE...`: loads each document and evaluates every node of its
// first graph once, as a demo part does after loading, so that shaders,
// textures and buffers are built. One summary line per file on out:
//   FILE: ok | FILE: N errors, M warnings | FILE: rejected | FILE: unreadable
// counting the error and warning lines logged while that file was handled.
// A timeline file (JSON with "parts", not "nodes") is checked as one,
// together with the documents it names (CheckTimelineFile).
// Returns ExitOk when every file is ok, ExitFailed when any file was
// unreadable or rejected, ExitProblems otherwise.

#include "tools/vyn/Command.h"

#include <ostream>
#include <string>
#include <vector>

void RegisterCheckCommand(CLI::App& vyn, CommandAction& chosen);

int RunCheck(const std::vector<std::string>& files, std::ostream& out);
