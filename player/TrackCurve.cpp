#include "player/TrackCurve.h"

#include "player/Timeline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

TrackCurve::TrackCurve(const TimelineTrack& track) : ramp(track.ramp), rampFrom(track.rampFrom), rampTo(track.rampTo) {
    for (const TimelineKey& key : track.keys)
        if (Keyframe* added = curve.AddKey(key.time, key.value))
            added->linear = key.linear;
}

float TrackCurve::Evaluate(float localTime, float windowLength) {
    if (ramp)
        return RampValue(rampFrom, rampTo, localTime, windowLength);
    return curve.Evaluate(localTime);
}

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
