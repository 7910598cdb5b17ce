#pragma once
// The values of one timeline track over its part's local time: its keyframe
// curve, built once from the track's keys, or its ramp. For the part that
// writes the track every frame (TrackWriter) and for the tools that show it
// (tables, plots, the live overlay), which evaluate it many times.
//
// What this does NOT do: follow later changes to the TimelineTrack it was
// made from.

#include "player/KeyframeTrack.h"

struct TimelineTrack;

class TrackCurve {
public:
    explicit TrackCurve(const TimelineTrack& track);

    // The value at a local time (seconds); a ramp spans windowLength seconds.
    // Moves the curve's cursor, which only speeds up the next call.
    float Evaluate(float localTime, float windowLength);

private:
    KeyframeTrack curve;
    bool ramp = false;
    float rampFrom = 0.0f;
    float rampTo = 0.0f;
};

// A ramp's value: from at local time 0, to at windowLength, on the straight
// line through them. Finite whenever from and to are: spans wider than the
// float range (-3e38 to 3e38) and empty windows are worked in double.
float RampValue(float from, float to, float localTime, float windowLength);
