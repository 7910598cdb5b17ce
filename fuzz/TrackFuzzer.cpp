// Keyframe tracks over any keys and times, as many keys as the input holds.
// The input is read as a count of times to evaluate (its first byte, at most
// 64), those times, then (time, value, linear) per key to its end, floats in
// native byte order. Invariants: keys that are not finite are refused and the
// rest are linked in time order, keys of equal times in the order added; a
// value never depends on the cursor (a second track evaluated in the opposite
// order agrees); before the first key and at or after the last the curve
// holds the end values; a NaN time reads as before the first key; a straight
// segment stays between its end values; finite keys never give NaN.

#include "FuzzLog.h"

#include "player/KeyframeTrack.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    bool Float(float& out) {
        if (size < sizeof out)
            return false;
        std::memcpy(&out, data, sizeof out);
        data += sizeof out;
        size -= sizeof out;
        return true;
    }
};

struct Key {
    float time, value;
    bool linear;
};

void Build(KeyframeTrack& track, const std::vector<Key>& keys) {
    for (const Key& k : keys)
        if (Keyframe* key = track.AddKey(k.time, k.value); key != nullptr && k.linear)
            key->linear = true;
}

bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CheckLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t count = data[0] % 65;
    Reader in{data + 1, size - 1};
    std::vector<float> times;
    for (float t = 0.0f; times.size() < count && in.Float(t);)
        times.push_back(t);
    std::vector<Key> keys;
    float time = 0.0f, value = 0.0f, flag = 0.0f;
    while (in.Float(time) && in.Float(value) && in.Float(flag))
        keys.push_back({time, value, flag > 0.0f});

    KeyframeTrack track;
    Build(track, keys);
    // The finite keys, stably sorted by time: the order the list must have.
    std::vector<Key> finite;
    for (const Key& k : keys)
        if (std::isfinite(k.time) && std::isfinite(k.value))
            finite.push_back(k);
    std::stable_sort(finite.begin(), finite.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    std::size_t linked = 0;
    for (const Keyframe* k = track.First(); k != nullptr; k = k->next, ++linked) {
        FUZZ_EXPECT(k->next == nullptr || (k->time <= k->next->time && k->next->prev == k));
        FUZZ_EXPECT(linked < finite.size() && k->time == finite[linked].time && k->value == finite[linked].value);
    }
    FUZZ_EXPECT(linked == finite.size());

    KeyframeTrack other;
    Build(other, keys);
    std::vector<float> backwards(times.size());
    for (std::size_t i = times.size(); i-- > 0;)
        backwards[i] = other.Evaluate(times[i]);

    for (std::size_t i = 0; i < times.size(); ++i) {
        const float t = times[i];
        const float got = track.Evaluate(t);
        FUZZ_EXPECT(Same(got, backwards[i]));
        if (track.First() == nullptr) {
            FUZZ_EXPECT(got == 0.0f);
            continue;
        }
        FUZZ_EXPECT(!std::isnan(got));
        if (std::isnan(t) || t < track.First()->time) {
            FUZZ_EXPECT(got == track.First()->value);
        } else if (t >= track.Last()->time) {
            FUZZ_EXPECT(got == track.Last()->value);
        } else {
            const Keyframe* q = track.First();
            while (q->next != nullptr && q->next->time <= t)
                q = q->next;
            const Keyframe* r = q->next;
            if (q->linear && r != nullptr && std::isfinite(got)) {
                const float low = std::min(q->value, r->value), high = std::max(q->value, r->value);
                const float slack = std::max(std::fabs(low), std::fabs(high)) * 1e-5f + 1e-30f;
                FUZZ_EXPECT(got >= low - slack && got <= high + slack);
            }
        }
    }
    return 0;
}
