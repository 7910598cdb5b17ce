#pragma once
// The timeline file as the vyn commands see it: telling one from a document,
// reading one named on the command line (standard input too), finding the one
// beside a document, and checking one.

#include "player/Timeline.h"

#include <optional>
#include <ostream>
#include <string>

// True when the file at path (UTF-8) is named timeline.json, or its text is
// a JSON object with "parts" and without "nodes": a timeline, not a document.
bool IsTimelineText(const std::string& path, const char* text);

// The timeline at path, "-" (standard input) included; its problems are
// logged.
std::optional<Timeline> ReadTimelineInput(const std::string& path);

// The timeline.json in the folder of a document, when there is one; its
// problems are logged. `present` tells a missing file from a broken one.
std::optional<Timeline> TimelineBeside(const std::string& documentPath, bool& present);

// `vyn check` of a timeline: reads it (or takes its text, when given: a
// stream gave it), then makes every part as the player does (documents
// loaded from the file's folder, or the working folder for a stream, tracks
// bound) and checks that its soundtrack can be opened, so that a window that
// is empty or ends before it starts, keys out of order, a node or value a
// document lacks, or a soundtrack that is missing or no regular file is
// reported naming the part and track. Prints the summary line and returns
// the exit status (ExitOk, ExitProblems, ExitFailed).
int CheckTimelineFile(const std::string& path, std::ostream& out, const char* text = nullptr);

// "N errors, M warnings", each in the singular for one.
std::string ProblemCounts(int errors, int warnings);
