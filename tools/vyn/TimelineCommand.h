#pragma once
// `vyn timeline [FILE] [--time T] [--plot FILE.png]`: prints a timeline file
// (default data/timeline.json) as a table: its length and soundtrack, its
// sections, then one line per track of each part (a part without tracks gets
// one line) with the part's window, its depth clear, the track's keys and,
// with --time, the track's value at show time T for the parts on screen then.
// --plot also draws the curves (TimelinePlot). Reads data only; needs no
// OpenGL. Returns ExitFailed when the file is missing or broken or the plot
// cannot be written, ExitProblems when warnings were logged.

#include "tools/vyn/CommandLine.h"

#include <ostream>

int RunTimeline(const ToolOptions& options, std::ostream& out);
