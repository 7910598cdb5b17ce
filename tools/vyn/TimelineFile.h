#pragma once
// The timeline file as the vyn commands see it: telling one from a document,
// finding the one beside a document, and checking one.

#include "player/Timeline.h"

#include <optional>
#include <ostream>
#include <string>

// True when the file at path (UTF-8) is named timeline.json, or is a JSON
// object with "parts" and without "nodes": a timeline, not a document.
bool IsTimelineFile(const std::string& path);

// The timeline.json in the folder of a document, when there is one; its
// problems are logged. `present` tells a missing file from a broken one.
std::optional<Timeline> TimelineBeside(const std::string& documentPath, bool& present);

// `vyn check` of a timeline: reads it, then makes every part as the player
// does (documents loaded from the file's folder, tracks bound), so that a
// window that ends before it starts, keys out of order, or a node or value a
// document lacks is reported naming the part and track. Prints the summary
// line and returns the exit status (ExitOk, ExitProblems, ExitFailed).
int CheckTimelineFile(const std::string& path, std::ostream& out);
