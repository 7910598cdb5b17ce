#pragma once
// Writes edited keys back into the timeline file, keeping everything else of
// it as it was: only the "keys" arrays of the tracks named are written again,
// in place in the file's text, so that a diff shows only the keys. A key that
// is also in the file (same place, value and interpolation) keeps its text
// as it was; a new one is written as {"time": 1.5, "value": 2}, with "row"
// or "beat" when placed so and "interpolation" when not hermite; the array's
// layout (the space after "[", between keys and before "]") is the file's.
//
// The file is read again at the save, and refused when the tracks named are
// not where they were (another program changed it meanwhile). It is written
// aside and moved into place, so a reader never sees half of it.
//
// What this does NOT do: add or remove tracks or parts, or write a track
// without keys (the reader would refuse it).

#include "player/Timeline.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A track of a timeline: its row and its index among the row's tracks.
struct TrackIndex {
    std::size_t part = 0;
    std::size_t track = 0;
    bool operator==(const TrackIndex&) const = default;
};

// The text with the keys of the named tracks of `timeline` in place of the
// file's; none, with `problem` saying why, when the text is not a timeline
// whose tracks are those (same node and value at the same place).
std::optional<std::string> ReplaceTimelineKeys(std::string_view text, const Timeline& timeline,
                                               const std::vector<TrackIndex>& tracks, std::string& problem);

// ReplaceTimelineKeys on the file at path (UTF-8), written back whole; false
// after one error line naming the file.
bool SaveTimelineKeys(const std::string& path, const Timeline& timeline, const std::vector<TrackIndex>& tracks);
