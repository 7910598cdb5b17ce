#pragma once
// The keys of the timeline file's objects, written down once: the reader
// warns about any other key (with the nearest known one), `vyn classes`
// lists them and `vyn schema timeline` makes a JSON Schema of them.
//
// The reader checks more than these tables say (a version it reads, finite
// numbers, non-empty names, windows that name earlier parts, "keys" or
// "ramp" but not both): the tables give each key's JSON shape and meaning.

#include <span>
#include <string_view>

enum class TimelineValue {
    Integer,     // a JSON integer
    Number,      // a finite number
    String,      // a non-empty string
    Boolean,     // true or false
    Pair,        // [a, b], numbers
    PairOrName,  // [a, b], numbers, or the name of an earlier part
    Depth,       // the string "depth"
    Objects,     // an array of objects, each with the keys of `items`
    NumberOrVector,  // a number, or an array of 3 or 4 numbers
    Interpolation,   // the name of an interpolation: "hermite", "linear", ...
};

struct TimelineField {
    std::string_view key;
    TimelineValue type;
    bool required;
    std::string_view meaning;
    std::span<const TimelineField> items = {};  // Objects: the keys of each element
};

// The keys of the file's top object; the others are reached through items.
std::span<const TimelineField> TimelineFileFields();
// The keys of a section, a part, a track and a key.
std::span<const TimelineField> TimelineSectionFields();
std::span<const TimelineField> TimelinePartFields();
std::span<const TimelineField> TimelineTrackFields();
std::span<const TimelineField> TimelineKeyFields();
