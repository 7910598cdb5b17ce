#pragma once
// `vyn timeline [FILE] [--time T] [--plot FILE]`: prints a timeline file
// (default: the timeline.json of the show's folder, found as the player
// finds it, player/ShowFolder.h) as a table: its length and soundtrack, its
// sections, then one line per track of each part (a part without tracks gets
// one line) with the part's window, its depth clear, the track's keys and,
// with --time, the track's value at show time T for the parts on screen then.
// --plot also draws the curves (TimelinePlot); --plot - writes the picture
// to standard output instead of the table. FILE - reads standard input.
// Reads data only; needs no OpenGL. Returns ExitFailed when the file is
// missing or broken or the plot cannot be written, ExitProblems when
// warnings were logged.

#include "tools/vyn/Command.h"

#include <ostream>
#include <string>

struct TimelineOptions {
    std::string file;  // the command line's, or the found show's
    double time = 0.0;       // seconds, when timeGiven
    bool timeGiven = false;  // --time was given
    std::string plot;        // a PNG to draw the curves into, when not empty
};

void RegisterTimelineCommand(CLI::App& vyn, CommandAction& chosen);

int RunTimeline(const TimelineOptions& options, std::ostream& out);
