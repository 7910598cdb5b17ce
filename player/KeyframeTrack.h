#pragma once
// A one-dimensional animation curve: keys in time order, cubic Hermite
// segments with slopes taken from the neighbouring keys, or straight lines
// after keys marked linear, or another kind of segment after a key that sets
// its interpolation (Interpolation.h). Before the first key and after the
// last the curve holds the end value.
//
// Keys are kept in a list in time order for evaluation, and in an ordered
// index by time for insertion: a key is placed in O(log n) wherever it
// falls, and in O(1) when it comes after the last, as the show's tracks are
// built, so a track of n keys in any order is built in O(n log n).
//
// What this does NOT do: copy tracks, remove single keys, or move keys in
// time once added (an editor clears the track and adds its keys again).
// Callers may set `linear` or `interpolation` on a returned key, and clear
// `autoSlope` to keep slopes they set by hand.

#include "player/Interpolation.h"

#include <map>

struct Keyframe {
    float time = 0.0f;  // seconds
    float value = 0.0f;
    float outSlope = 0.0f;  // value per second, where this key starts a segment
    float inSlope = 0.0f;   // value per second, where this key ends a segment
    bool linear = false;    // the segment starting here is a straight line, whatever `interpolation` says
    Interpolation interpolation = Interpolation::Hermite;  // of the segment starting here
    bool autoSlope = true;  // slopes are recomputed when a key is added right after this one
    Keyframe* prev = nullptr;
    Keyframe* next = nullptr;
};

class KeyframeTrack {
public:
    KeyframeTrack() = default;
    ~KeyframeTrack();
    KeyframeTrack(const KeyframeTrack&) = delete;
    KeyframeTrack& operator=(const KeyframeTrack&) = delete;

    // Inserts after every key at the same or an earlier time. The new key
    // continues the linear flag and the interpolation of the key before it. Only the new key and
    // the one before it get their slopes recomputed. A time or value that is
    // not a finite number is refused: null, after a warning.
    Keyframe* AddKey(float time, float value);

    // Moves the cursor, which only speeds up the next search: a clock moving
    // forward costs O(1) per call. Allocates nothing. A NaN time reads as
    // before the first key.
    float Evaluate(float t);

    // Removes every key; the track evaluates to its default value.
    void Clear();

    const Keyframe* First() const { return first; }
    const Keyframe* Last() const { return last; }

private:
    Keyframe* first = nullptr;
    float defaultValue = 0.0f;  // the value of an empty track
    Keyframe* last = nullptr;
    Keyframe* cursor = nullptr;  // where the last evaluation's segment started
    // Every key by time; keys of equal times in the order they were added,
    // as the list has them.
    std::multimap<float, Keyframe*> byTime;
};
