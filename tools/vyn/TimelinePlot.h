#pragma once
// A picture of a timeline: the show's time runs left to right, the sections
// are marked by vertical lines with their names, and each part has a band
// showing its window and one lane per track with the track's curve drawn
// across the window in its keys' interpolations, the keys marked, scaled to
// the lane, its name and range written beside it. Drawn on the CPU with
// stb_easy_font's glyphs and written as the picture the name asks for
// (PictureFile).
//
// What this does NOT do: antialias, or draw values outside a part's window.

#include "player/Timeline.h"

#include <string>

// False (with an error line) when the file cannot be written.
bool PlotTimeline(const Timeline& timeline, const std::string& path);
