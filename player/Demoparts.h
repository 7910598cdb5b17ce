#pragma once
// The show's parts, made from the rows of its timeline (Timeline.h).

#include "player/Show.h"
#include "player/TimelinePart.h"

#include <memory>
#include <string>
#include <vector>

struct Timeline;
struct TimelineRow;

// One window object per row; a row that shares another's window gets that
// row's object.
std::vector<PartWindow> MakePartWindows(const Timeline& timeline);

// One part from its row: checks the row (TimelineRowProblem), reads and loads
// its document from dataDirectory (relative paths are taken from the working
// directory) and binds its tracks. The part may be incomplete: see Missing().
std::unique_ptr<TimelinePart> CreatePart(const TimelineRow& row, PartWindow window, const std::wstring& dataDirectory);

// Every row's part, in the timeline's order, each fully made (its document
// loaded) before the next. A part that cannot be used (a bad row, or a
// document missing, or lacking a node, a slot or a value of the type a track
// writes) is left out, with one error line naming the part and the problem;
// the rest of the show plays. When no part is left, one more error line says
// so and the list is empty.
PartList CreateDemoparts(const Timeline& timeline, const std::wstring& dataDirectory);
