#include "KeyframeTrack.h"

#include "player/PlayerMessages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace {

// Catmull-Rom-style: the slope through the two neighbours. Neighbours closer
// than a tenth of a millisecond would give a huge slope, so the raw value
// difference is used instead.
void ApplySlopeRule(Keyframe& key) {
    float slope = 0.0f;
    if (key.prev != nullptr && key.next != nullptr) {
        const float dt = key.next->time - key.prev->time;
        const float dv = key.next->value - key.prev->value;
        if (std::isfinite(dt) && std::isfinite(dv)) {
            slope = dt > 0.0001f ? dv / dt : dv;
        } else {
            // Neighbours near both ends of the float range: both differences
            // overflow, and infinity over infinity is NaN. Double holds them.
            const double wide = static_cast<double>(key.next->time) - key.prev->time;
            const double rise = static_cast<double>(key.next->value) - key.prev->value;
            const double exact = wide > 0.0001 ? rise / wide : rise;
            slope = static_cast<float>(std::clamp(exact, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
        }
    }
    // Finite, so a segment never meets infinity times zero (dv overflows for
    // values near the ends of the float range).
    slope = std::clamp(slope, -FLT_MAX, FLT_MAX);
    key.inSlope = slope;
    key.outSlope = slope;
}

// The segment from q to r at t (q->time <= t < r->time) in double, where
// float arithmetic fails: far apart times and values overflow to NaN, and
// denormal spacing underflows off the segment.
float SegmentInDouble(const Keyframe& q, const Keyframe& r, float t) {
    const double c = static_cast<double>(r.time) - q.time;
    const double u = c > 0.0 ? std::clamp((static_cast<double>(t) - q.time) / c, 0.0, 1.0) : 0.0;
    const double y0 = q.value;
    const double y1 = r.value;
    if (q.linear || q.interpolation == Interpolation::Linear)
        return static_cast<float>(std::lerp(y0, y1, u));
    const double m0 = q.outSlope;
    const double m1 = r.inSlope;
    return static_cast<float>(y0 + m0 * c * u + (3.0 * (y1 - y0) - (2.0 * m0 + m1) * c) * u * u +
                              ((m0 + m1) * c - 2.0 * (y1 - y0)) * u * u * u);
}

// y0 + (y1 - y0) f for f in [0, 1], in double: the difference of values
// near both ends of the float range overflows in float.
float Between(float y0, float y1, double f) {
    const double v = static_cast<double>(y0) + (static_cast<double>(y1) - y0) * f;
    return static_cast<float>(std::clamp(v, static_cast<double>(std::min(y0, y1)), static_cast<double>(std::max(y0, y1))));
}

// Fritsch-Carlson: the keys' own slopes, limited so that the cubic stays
// within its two values. A slope against the segment's direction becomes 0;
// each slope is at most three times the secant, which keeps the cubic
// monotone. The result is clamped as well, against rounding.
float MonotoneSegment(const Keyframe& q, const Keyframe& r, double u) {
    const double c = static_cast<double>(r.time) - q.time;
    const double y0 = q.value;
    const double y1 = r.value;
    const double secant = (y1 - y0) / c;
    const auto Limit = [secant](double slope) {
        if (secant == 0.0 || !std::isfinite(secant) || slope * secant <= 0.0)
            return 0.0;
        return secant > 0.0 ? std::min(slope, 3.0 * secant) : std::max(slope, 3.0 * secant);
    };
    const double m0 = Limit(q.outSlope);
    const double m1 = Limit(r.inSlope);
    const double v = y0 + m0 * c * u + (3.0 * (y1 - y0) - (2.0 * m0 + m1) * c) * u * u +
                     ((m0 + m1) * c - 2.0 * (y1 - y0)) * u * u * u;
    const double low = std::min(y0, y1);
    const double high = std::max(y0, y1);
    return static_cast<float>(std::isfinite(v) ? std::clamp(v, low, high) : y0 + (y1 - y0) * u);
}

// The kinds of segment the show never used, worked in double: no show value
// depends on their rounding.
float OtherSegment(const Keyframe& q, const Keyframe& r, float t) {
    const double c = static_cast<double>(r.time) - q.time;
    const double u = c > 0.0 ? std::clamp((static_cast<double>(t) - q.time) / c, 0.0, 1.0) : 0.0;
    switch (q.interpolation) {
    case Interpolation::Step:
        return q.value;
    case Interpolation::Smooth:
        return Between(q.value, r.value, u * u * (3.0 - 2.0 * u));
    case Interpolation::Ramp:
        return Between(q.value, r.value, u * u);
    case Interpolation::Monotone:
        return MonotoneSegment(q, r, u);
    default:
        return Between(q.value, r.value, u);
    }
}

}  // namespace

KeyframeTrack::~KeyframeTrack() { Clear(); }

void KeyframeTrack::Clear() {
    Keyframe* key = first;
    while (key != nullptr) {
        Keyframe* next = key->next;
        delete key;
        key = next;
    }
    first = nullptr;
    last = nullptr;
    cursor = nullptr;
    byTime.clear();
}

Keyframe* KeyframeTrack::AddKey(float time, float value) {
    if (!std::isfinite(time) || !std::isfinite(value)) {
        Log(PlayerMessages::KeyRefused, static_cast<double>(time), static_cast<double>(value));
        return nullptr;
    }
    Keyframe* key = new Keyframe();

    // After every key at the same or an earlier time: a multimap inserts an
    // equal key after its equals, and a hint at the end costs O(1) when the
    // key belongs there.
    const bool appended = last == nullptr || last->time <= time;
    const auto at = appended ? byTime.emplace_hint(byTime.end(), time, key) : byTime.emplace(time, key);
    Keyframe* before = at == byTime.begin() ? nullptr : std::prev(at)->second;
    Keyframe* after = std::next(at) == byTime.end() ? nullptr : std::next(at)->second;
    key->prev = before;
    key->next = after;
    (before != nullptr ? before->next : first) = key;
    (after != nullptr ? after->prev : last) = key;

    key->time = time;
    key->value = value;
    key->linear = before != nullptr && before->linear;
    key->interpolation = before != nullptr ? before->interpolation : Interpolation::Hermite;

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

    // Float first: the show's curves are computed so, to the bit.
    if (q->linear || q->interpolation == Interpolation::Linear) {
        const float d = r->time - q->time;
        const float v = d > 0.0f ? ((r->time - t) * q->value + (t - q->time) * r->value) / d : q->value;
        if (v >= std::min(q->value, r->value) && v <= std::max(q->value, r->value))
            return v;
        return SegmentInDouble(*q, *r, t);
    }

    if (q->interpolation != Interpolation::Hermite)
        return OtherSegment(*q, *r, t);

    const float c = r->time - q->time;
    const float u = (t - q->time) / c;
    const float y0 = q->value;
    const float y1 = r->value;
    const float m0 = q->outSlope;
    const float m1 = r->inSlope;
    const float v = y0 + m0 * c * u + (3.0f * (y1 - y0) - (2.0f * m0 + m1) * c) * u * u +
                    ((m0 + m1) * c - 2.0f * (y1 - y0)) * u * u * u;
    return std::isfinite(v) ? v : SegmentInDouble(*q, *r, t);
}
