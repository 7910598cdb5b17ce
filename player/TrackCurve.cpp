/*
 * Builds one KeyframeTrack for each component of a timeline track and evaluates them, or evaluates
 * a straight ramp over the part's window instead. Rebuild clears every curve first, so when the
 * new track is narrower, its higher components keep no old keys.
 */
#include "player/TrackCurve.h"

#include "player/Timeline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

TrackCurve::TrackCurve(const TimelineTrack& track) { Rebuild(track); }

void TrackCurve::Rebuild(const TimelineTrack& track) {
    ramp = track.ramp;
    rampFrom = track.rampFrom;
    rampTo = track.rampTo;
    // width is clamped to the range 1 to MaxWidth, so the component clamp in Evaluate always
    // selects a curve that was built.
    width = std::clamp(track.width, 1, MaxWidth);
    for (int c = 0; c < MaxWidth; ++c) {
        KeyframeTrack& curve = curves[static_cast<std::size_t>(c)];
        curve.Clear();
        if (c >= width)
            continue;
        for (const TimelineKey& key : track.keys)
            if (Keyframe* added = curve.AddKey(key.time, key.Component(c))) {
                // Set on every key: the track's own flag never carries on to the next.
                added->linear = key.interpolation == Interpolation::Linear;
                added->interpolation = key.interpolation;
            }
    }
}

float TrackCurve::Evaluate(float localTime, float windowLength, int component) {
    if (ramp)
        return RampValue(rampFrom, rampTo, localTime, windowLength);
    return curves[static_cast<std::size_t>(std::clamp(component, 0, width - 1))].Evaluate(localTime);
}

// For example, from 0 to 10 over a length of 4 at time 1 gives 2.5. A zero length makes the
// quotient infinite or NaN, so the value falls back to from. A positive window whose result
// overflows float is computed again in double and clamped to ±FLT_MAX.
float RampValue(float from, float to, float localTime, float windowLength) {
    // Float first: the show's ramps are computed so, to the bit.
    const float value = from + localTime * (to - from) / windowLength;
    if (std::isfinite(value))
        return value;
    if (!(windowLength > 0.0f) || std::isnan(localTime))
        return from;
    const double wide =
        static_cast<double>(from) + static_cast<double>(localTime) * (static_cast<double>(to) - from) / windowLength;
    return static_cast<float>(std::clamp(wide, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}
