#pragma once
// `vyn live [--data DIR] [--from T] [--size WxH] [--fullscreen] [--overlay] [--paused]
// [--snapshot FILE.png]`: the show in a window, edited while it plays (tools/live).

#include "tools/vyn/CommandLine.h"

ParsedCommandLine ParseLive(const std::vector<std::string>& arguments);

// Opens its own visible window; the exit status.
int RunLiveCommand(const ToolOptions& options);
