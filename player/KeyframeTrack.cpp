#include "KeyframeTrack.h"

#include "base/Logger.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Catmull-Rom-style: the slope through the two neighbours. Neighbours closer
// than a tenth of a millisecond would give a huge slope, so the raw value
// difference is used instead.
void ApplySlopeRule(Keyframe& key) {
    double slope = 0.0;
    if (key.prev != nullptr && key.next != nullptr) {
        const double dt = static_cast<double>(key.next->time) - key.prev->time;
        const double dv = static_cast<double>(key.next->value) - key.prev->value;
        slope = dt > 0.0001 ? dv / dt : dv;
    }
    // Finite, so a segment never meets infinity times zero.
    slope = std::clamp(slope, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
    key.inSlope = static_cast<float>(slope);
    key.outSlope = static_cast<float>(slope);
}

}  // namespace

KeyframeTrack::~KeyframeTrack() {
    Keyframe* key = first;
    while (key != nullptr) {
        Keyframe* next = key->next;
        delete key;
        key = next;
    }
}

Keyframe* KeyframeTrack::AddKey(float time, float value) {
    if (!std::isfinite(time) || !std::isfinite(value)) {
        Logger::Log(LogWarning, L"[KeyframeTrack::AddKey():31]: ",
                    "Key (%g, %g) refused: its time and value must be finite", static_cast<double>(time),
                    static_cast<double>(value));
        return nullptr;
    }
    Keyframe* key = new Keyframe();
    key->track = this;

    Keyframe* before = nullptr;
    Keyframe* after = first;
    while (after != nullptr && after->time <= time) {
        before = after;
        after = after->next;
    }
    key->prev = before;
    key->next = after;
    (before != nullptr ? before->next : first) = key;
    (after != nullptr ? after->prev : last) = key;

    key->time = time;
    key->value = value;
    key->linear = before != nullptr && before->linear;

    ApplySlopeRule(*key);
    if (before != nullptr && before->autoSlope)
        ApplySlopeRule(*before);
    return key;
}

float KeyframeTrack::Evaluate(float t) {
    if (std::isnan(t))
        t = -INFINITY;
    // q: the last key at or before t; starts from where the last call ended.
    Keyframe* q = cursor;
    for (Keyframe* n = q != nullptr ? q->next : first; n != nullptr && n->time <= t; n = n->next)
        q = n;
    while (q != nullptr && q->time > t)
        q = q->prev;
    Keyframe* r = q != nullptr ? q->next : first;
    cursor = q;

    if (q == nullptr)
        return r != nullptr ? r->value : defaultValue;
    if (r == nullptr)
        return q->value;

    // In double: float times and values far apart (or denormal) would
    // overflow to NaN or underflow off the segment in float arithmetic.
    const double c = static_cast<double>(r->time) - q->time;
    const double u = c > 0.0 ? std::clamp((static_cast<double>(t) - q->time) / c, 0.0, 1.0) : 0.0;
    const double y0 = q->value;
    const double y1 = r->value;
    if (q->linear)
        return static_cast<float>(std::lerp(y0, y1, u));

    const double m0 = q->outSlope;
    const double m1 = r->inSlope;
    return static_cast<float>(y0 + m0 * c * u + (3.0 * (y1 - y0) - (2.0 * m0 + m1) * c) * u * u +
                              ((m0 + m1) * c - 2.0 * (y1 - y0)) * u * u * u);
}
