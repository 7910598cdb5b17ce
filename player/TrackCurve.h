#pragma once
// The values of one timeline track over its part's local time: its keyframe
// curves (one for each number of its values: 1 for a float, 3 or 4 for a
// whole vector), built from the track's keys, or its ramp. For the part that
// writes the track every frame (TrackWriter) and for the tools that show it
// (tables, plots, the live overlay), which evaluate it many times.
//
// What this does NOT do: follow later changes to the TimelineTrack it was
// made from by itself: an editor that changes the keys calls Rebuild.

#include "player/KeyframeTrack.h"

#include <array>

struct TimelineTrack;

class TrackCurve {
public:
    static constexpr int MaxWidth = 4;

    explicit TrackCurve(const TimelineTrack& track);

    // Builds the curves again from the track's keys (it may be another
    // track of the same width). Allocates; the track's values change from
    // the next evaluation on.
    void Rebuild(const TimelineTrack& track);

    // The value (of one component) at a local time (seconds); a ramp spans
    // windowLength seconds. Moves the curve's cursor, which only speeds up
    // the next call.
    float Evaluate(float localTime, float windowLength, int component = 0);

    int Width() const { return width; }

private:
    std::array<KeyframeTrack, MaxWidth> curves;
    int width = 1;
    bool ramp = false;
    float rampFrom = 0.0f;
    float rampTo = 0.0f;
};

// A ramp's value: from at local time 0, to at windowLength, on the straight
// line through them. Finite whenever from and to are: spans wider than the
// float range (-3e38 to 3e38) and empty windows are worked in double.
float RampValue(float from, float to, float localTime, float windowLength);
