/*
 * Holds the timeline file's key tables as constexpr arrays, one for each kind of object: the file,
 * a section, a part, a track and a key. Each entry gives a key's name, its JSON shape, whether it
 * is required and its meaning. An Objects entry points through items at the table of its elements,
 * so the file table leads to sections and parts, parts lead to tracks, and tracks lead to keys.
 * The five functions return spans over these arrays, which have static storage, so callers may
 * keep the spans.
 */
#include "player/TimelineFields.h"

#include <array>

namespace {

// Defined first because TrackFields names it through items. A table must come before any table
// whose Objects entry points at it, which fixes the order key, track, part, section, file.
constexpr std::array<TimelineField, 6> KeyFields{{
    {"time", TimelineValue::Number, false,
     "seconds of the part's local time (show time minus the window's start); a key gives one of time, row and beat"},
    {"row", TimelineValue::Number, false, "the show's row (with \"bpm\"), fractions allowed, instead of \"time\""},
    {"beat", TimelineValue::Number, false, "the show's beat (with \"bpm\"), fractions allowed, instead of \"time\""},
    {"value", TimelineValue::NumberOrVector, true,
     "the value at that time: a number, or 3 or 4 numbers for a whole vec3 or vec4, as every key of the track"},
    {"interpolation", TimelineValue::Interpolation, false,
     "the segment from this key on: hermite (the default: slopes from the neighbouring keys), linear, step, smooth "
     "(t^2 (3 - 2t)), ramp (t^2) or monotone (a Hermite that never leaves its keys' range)"},
    {"linear", TimelineValue::Boolean, false, "true: the segment from this key on is a straight line, as \"linear\""},
}};

// The keys entry points at KeyFields. This is how a reader walking from the file table reaches a
// key's fields: file, then parts, then tracks, then keys.
constexpr std::array<TimelineField, 4> TrackFields{{
    {"node", TimelineValue::String, true, "the name of the node written, in the part's document"},
    {"value", TimelineValue::String, false,
     "the value slot written (\"Instances\", a stub's parameter), one component of a vec3 or vec4 slot (\"Move.y\", "
     "\"Tint.w\"), or a whole vec3 or vec4 slot from keys of 3 or 4 numbers; left out, the node is a \"Float\", "
     "\"Vec3\" or \"Vec4\" node and written itself"},
    {"keys", TimelineValue::Objects, false, "the curve's keys in time order; a track has keys or a ramp", KeyFields},
    {"ramp", TimelineValue::Pair, false, "[a, b]: from a at the window's start to b at its end, instead of keys"},
}};

// Only the tracks entry carries items here. The window entry, as PairOrName, is the one shape that
// may refer to another part instead of giving numbers.
constexpr std::array<TimelineField, 5> PartFields{{
    {"name", TimelineValue::String, false, "the part's name; the document's file name without extension when left out"},
    {"document", TimelineValue::String, true, "the document's file name, relative to the timeline's folder"},
    {"window", TimelineValue::PairOrName, true,
     "[start, end) in show seconds, or the name of an earlier part whose window this part shares"},
    {"clear", TimelineValue::Depth, false,
     "\"depth\": clear depth first, keeping the colour of the parts drawn before it in the same frame"},
    {"tracks", TimelineValue::Objects, false, "the values the part writes every frame, in this order", TrackFields},
}};

constexpr std::array<TimelineField, 2> SectionFields{{
    {"name", TimelineValue::String, true, "the section's name"},
    {"start", TimelineValue::Number, true, "show seconds"},
}};

// The top table. Its sections and parts entries carry items, and through them the other four
// tables are reached.
constexpr std::array<TimelineField, 7> FileFields{{
    {"version", TimelineValue::Integer, true, "the file format's version: 1"},
    {"soundtrack", TimelineValue::String, true, "the music's file name, relative to the timeline's folder"},
    {"length", TimelineValue::Number, true, "seconds; the show ends at the first frame past it"},
    {"bpm", TimelineValue::Number, false, "beats a minute: the show has rows and beats, and keys may be placed by them"},
    {"rowsPerBeat", TimelineValue::Number, false, "rows a beat, with \"bpm\"; 4 when left out"},
    {"sections", TimelineValue::Objects, false, "named times of the music, in time order", SectionFields},
    {"parts", TimelineValue::Objects, true, "the parts, in the order they are made and drawn", PartFields},
}};

}  // namespace

// Each accessor turns its array into a span over all of its entries. The arrays live for the whole
// program, so a returned span never dangles.
std::span<const TimelineField> TimelineFileFields() { return FileFields; }
std::span<const TimelineField> TimelineSectionFields() { return SectionFields; }
std::span<const TimelineField> TimelinePartFields() { return PartFields; }
std::span<const TimelineField> TimelineTrackFields() { return TrackFields; }
std::span<const TimelineField> TimelineKeyFields() { return KeyFields; }
