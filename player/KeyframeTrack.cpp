#include "KeyframeTrack.h"

#include "base/Logger.h"

#include <cmath>

namespace {

// Catmull-Rom-style: the slope through the two neighbours. Neighbours closer
// than a tenth of a millisecond would give a huge slope, so the raw value
// difference is used instead.
void ApplySlopeRule(Keyframe& key) {
    float slope = 0.0f;
    if (key.prev != nullptr && key.next != nullptr) {
        const float dt = key.next->time - key.prev->time;
        const float dv = key.next->value - key.prev->value;
        slope = dt > 0.0001f ? dv / dt : dv;
    }
    key.inSlope = slope;
    key.outSlope = slope;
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

    if (q->linear) {
        const float d = r->time - q->time;
        return d > 0.0f ? ((r->time - t) * q->value + (t - q->time) * r->value) / d : q->value;
    }

    const float c = r->time - q->time;
    const float u = (t - q->time) / c;
    const float y0 = q->value;
    const float y1 = r->value;
    const float m0 = q->outSlope;
    const float m1 = r->inSlope;
    return y0 + m0 * c * u + (3.0f * (y1 - y0) - (2.0f * m0 + m1) * c) * u * u +
           ((m0 + m1) * c - 2.0f * (y1 - y0)) * u * u * u;
}
