#include "player/KeyframeTrack.h"
#include "AllocationCounter.h"
#include "LogCapture.h"
#include "player/PlayerMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

struct Point {
    float t;
    float value;
};

void ExpectCurve(KeyframeTrack& track, const std::vector<Point>& points) {
    for (const Point& p : points)
        EXPECT_NEAR(p.value, track.Evaluate(p.t), 1e-4f) << "at t = " << p.t;
}

}  // namespace

TEST(KeyframeTrack, TwoKeysMakeASmoothstep) {
    KeyframeTrack track;
    track.AddKey(0, 0);
    track.AddKey(10, 1);
    EXPECT_EQ(0.5f, track.Evaluate(5));
    EXPECT_EQ(0.15625f, track.Evaluate(2.5f));
    EXPECT_EQ(1.0f - 0.15625f, track.Evaluate(7.5f));
}

TEST(KeyframeTrack, EndsHoldTheirValues) {
    KeyframeTrack empty;
    ExpectCurve(empty, {{-5, 0}, {0, 0}, {100, 0}});

    KeyframeTrack one;
    one.AddKey(3, 7);
    ExpectCurve(one, {{-5, 7}, {3, 7}, {100, 7}});

    KeyframeTrack two;
    two.AddKey(28, 4.5f);
    two.AddKey(30, 2);
    ExpectCurve(two, {{-1, 4.5f}, {0, 4.5f}, {28, 4.5f}, {30, 2}, {31, 2}, {1e9f, 2}});
}

TEST(KeyframeTrack, SlopesComeFromTheNeighbours) {
    KeyframeTrack track;
    Keyframe* a = track.AddKey(0, 0);
    Keyframe* b = track.AddKey(10, 1);
    Keyframe* c = track.AddKey(20, 0);
    EXPECT_EQ(0.0f, b->inSlope);  // (0 - 0) / (20 - 0)
    EXPECT_EQ(0.0f, a->outSlope);
    Keyframe* d = track.AddKey(30, 4);
    EXPECT_FLOAT_EQ(3.0f / 20.0f, c->inSlope);  // (4 - 1) / (30 - 10), recomputed as c gained a next
    EXPECT_FLOAT_EQ(3.0f / 20.0f, c->outSlope);
    EXPECT_EQ(0.0f, b->outSlope);  // (0 - 0) / (20 - 0), untouched by d
    EXPECT_EQ(0.0f, d->inSlope);
    EXPECT_EQ(0.0f, d->outSlope);

    // Halfway from b (slope 0) to c (slope 0.15): 1 - 4.5 / 4 + 3.5 / 8, not the
    // smoothstep's 0.5.
    EXPECT_FLOAT_EQ(0.3125f, track.Evaluate(15));
}

TEST(KeyframeTrack, CloseNeighboursUseTheRawValueDifference) {
    KeyframeTrack track;
    track.AddKey(0, 0);
    Keyframe* middle = track.AddKey(0.00005f, 1);
    track.AddKey(0.00008f, 3);
    EXPECT_EQ(3.0f, middle->inSlope);
    EXPECT_EQ(3.0f, middle->outSlope);

    KeyframeTrack wide;
    wide.AddKey(0, 0);
    Keyframe* w = wide.AddKey(0.0001f, 1);
    wide.AddKey(0.0002f, 3);
    EXPECT_FLOAT_EQ(3.0f / 0.0002f, w->inSlope);
}

TEST(KeyframeTrack, LinearKeysMakeStraightSegmentsAndPassTheFlagOn) {
    KeyframeTrack track;
    track.AddKey(13, 0)->linear = true;
    Keyframe* b = track.AddKey(13.1f, 1.5f);
    EXPECT_TRUE(b->linear);
    track.AddKey(47.1f, 1.5f);
    track.AddKey(47.2f, 0);
    ExpectCurve(track, {{0, 0}, {13, 0}, {13.05f, 0.75f}, {30, 1.5f}, {47.15f, 0.75f}, {47.2f, 0}, {60, 0}});

    KeyframeTrack two;
    two.AddKey(0, 2)->linear = true;
    two.AddKey(4, 10);
    ExpectCurve(two, {{1, 4}, {2, 6}, {3, 8}});
}

// The segment from (2, 1) to (6, 5), between (0, 0) and (8, 5), in each kind;
// its neighbours give the Hermite slopes 5/6 and 2/3.
TEST(KeyframeTrack, EachInterpolationGivesItsCurve) {
    struct Case {
        Interpolation kind;
        float at2, at3, at4, at5, at6;
    };
    const Case cases[] = {
        {Interpolation::Hermite, 1, 1.96875f, 3.0833333f, 4.15625f, 5},
        {Interpolation::Linear, 1, 2, 3, 4, 5},
        {Interpolation::Step, 1, 1, 1, 1, 5},
        {Interpolation::Smooth, 1, 1.625f, 3, 4.375f, 5},  // 1 + 4 u^2 (3 - 2u)
        {Interpolation::Ramp, 1, 1.25f, 2, 3.25f, 5},      // 1 + 4 u^2
        {Interpolation::Monotone, 1, 1.96875f, 3.0833333f, 4.15625f, 5},  // slopes within 3 secants: as hermite
    };
    for (const Case& c : cases) {
        KeyframeTrack track;
        track.AddKey(0, 0);
        track.AddKey(2, 1)->interpolation = c.kind;
        Keyframe* after = track.AddKey(6, 5);
        after->interpolation = Interpolation::Hermite;
        track.AddKey(8, 5);
        SCOPED_TRACE(InterpolationName(c.kind));
        ExpectCurve(track, {{2, c.at2}, {3, c.at3}, {4, c.at4}, {5, c.at5}, {6, c.at6}, {5.99999f, c.kind == Interpolation::Step ? 1.0f : 5.0f}});
    }
}

// The overshoot a user met: a fade held at 1 from 1.5 s to 6 s rose to 1.2 as
// a hermite, and stays at 1 as a monotone curve; the rise into the hold
// stays within its keys too.
TEST(KeyframeTrack, MonotoneHoldsWhereHermiteOvershoots) {
    for (Interpolation kind : {Interpolation::Hermite, Interpolation::Monotone}) {
        KeyframeTrack track;
        track.AddKey(0, 0)->interpolation = kind;
        track.AddKey(1.5f, 1);
        track.AddKey(6, 1);
        track.AddKey(7, 0);
        float highest = 0.0f;
        for (float t = 0.0f; t <= 7.0f; t += 0.01f)
            highest = std::max(highest, track.Evaluate(t));
        if (kind == Interpolation::Hermite)
            EXPECT_NEAR(highest, 1.196f, 1e-3f);
        else
            EXPECT_EQ(highest, 1.0f);
    }
}

// Random keys, slopes from random neighbours: no monotone segment leaves the
// range of its two keys, at any point of it.
TEST(KeyframeTrack, MonotoneNeverLeavesItsKeysRange) {
    std::mt19937 random(26);
    std::uniform_real_distribution<float> gap(0.001f, 5.0f);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    std::uniform_real_distribution<float> fraction(0.0f, 1.0f);
    for (int round = 0; round < 200; ++round) {
        KeyframeTrack track;
        float time = value(random);
        for (int k = 0; k < 8; ++k) {
            // Some keys repeat the value before them: holds, where overshoot shows.
            const float v = k > 0 && fraction(random) < 0.3f ? track.Last()->value : value(random);
            track.AddKey(time, v)->interpolation = Interpolation::Monotone;
            time += gap(random);
        }
        for (const Keyframe* q = track.First(); q->next != nullptr; q = q->next) {
            const float low = std::min(q->value, q->next->value);
            const float high = std::max(q->value, q->next->value);
            for (int i = 0; i < 50; ++i) {
                const float t = q->time + (q->next->time - q->time) * fraction(random);
                const float v = track.Evaluate(t);
                ASSERT_GE(v, low) << "round " << round << " at " << t;
                ASSERT_LE(v, high) << "round " << round << " at " << t;
            }
        }
    }
}

TEST(KeyframeTrack, AnAppendedKeyContinuesTheInterpolationAndClearEmpties) {
    KeyframeTrack track;
    track.AddKey(0, 0)->interpolation = Interpolation::Step;
    EXPECT_EQ(track.AddKey(1, 1)->interpolation, Interpolation::Step);
    EXPECT_EQ(track.Evaluate(0.5f), 0.0f);
    track.Clear();
    EXPECT_EQ(track.First(), nullptr);
    EXPECT_EQ(track.Evaluate(0.5f), 0.0f);
    track.AddKey(2, 7);
    EXPECT_EQ(track.Evaluate(0.5f), 7.0f);
    EXPECT_EQ(track.First()->interpolation, Interpolation::Hermite);
}

TEST(KeyframeTrack, EqualTimesKeepTheirOrder) {
    KeyframeTrack track;
    Keyframe* a = track.AddKey(0, 0);
    Keyframe* b = track.AddKey(10, 1);
    Keyframe* c = track.AddKey(10, 5);
    track.AddKey(20, 5);
    EXPECT_EQ(b, a->next);
    EXPECT_EQ(c, b->next);
    EXPECT_EQ(5.0f, track.Evaluate(10));  // the later key starts the segment at t = 10
    EXPECT_NEAR(1.0f, track.Evaluate(9.999f), 1e-3f);
    EXPECT_NEAR(5.0f, track.Evaluate(10.001f), 1e-3f);
}

// Keys land in time order wherever they fall, and a key at the time of
// others goes after them, whether it is appended or put in the middle.
TEST(KeyframeTrack, KeysInAnyOrderAreLinkedByTimeWithEqualTimesAsAdded) {
    struct Case {
        std::vector<Point> added;  // (time, value) in the order added
        std::vector<float> linked;  // the values, first to last
    };
    const Case cases[] = {
        {{{0, 1}, {10, 2}, {5, 3}, {5, 4}, {10, 5}, {-1, 6}, {5, 7}}, {6, 1, 3, 4, 7, 2, 5}},
        {{{3, 1}, {2, 2}, {1, 3}, {1, 4}, {2, 5}, {3, 6}}, {3, 4, 2, 5, 1, 6}},
        {{{1, 1}, {1, 2}, {1, 3}}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        KeyframeTrack track;
        for (const Point& p : c.added)
            track.AddKey(p.t, p.value);
        std::vector<float> forward;
        for (const Keyframe* k = track.First(); k != nullptr; k = k->next) {
            EXPECT_TRUE(k->next == nullptr || (k->next->prev == k && k->time <= k->next->time));
            forward.push_back(k->value);
        }
        EXPECT_EQ(forward, c.linked);
        EXPECT_EQ(track.Last()->value, c.linked.back());
    }
}

TEST(KeyframeTrack, InsertingBeforeAKeyLeavesThatKeysSlopes) {
    KeyframeTrack track;
    track.AddKey(0, 0);
    Keyframe* b = track.AddKey(10, 5);
    Keyframe* c = track.AddKey(20, 20);
    Keyframe* d = track.AddKey(30, 0);
    EXPECT_EQ(-0.25f, c->inSlope);

    Keyframe* inserted = track.AddKey(15, 100);
    EXPECT_EQ(b, inserted->prev);
    EXPECT_EQ(c, inserted->next);
    EXPECT_EQ(inserted, c->prev);
    EXPECT_EQ(1.5f, inserted->outSlope);           // (20 - 5) / (20 - 10)
    EXPECT_FLOAT_EQ(100.0f / 15.0f, b->outSlope);  // gained a new next
    EXPECT_EQ(-0.25f, c->inSlope);                 // kept
    EXPECT_EQ(-0.25f, c->outSlope);

    Keyframe* front = track.AddKey(-5, 3);
    EXPECT_EQ(front, track.First());
    EXPECT_EQ(d, track.Last());
    EXPECT_FALSE(front->linear);
    EXPECT_EQ(3.0f, track.Evaluate(-100));
    EXPECT_EQ(100.0f, track.Evaluate(15));
}

TEST(KeyframeTrack, HandSetSlopesSurviveAppending) {
    KeyframeTrack track;
    track.AddKey(0, 0);
    Keyframe* b = track.AddKey(10, 1);
    b->autoSlope = false;
    b->inSlope = b->outSlope = 0.5f;
    track.AddKey(20, 0);
    EXPECT_EQ(0.5f, b->inSlope);
    EXPECT_EQ(0.5f, b->outSlope);
}

TEST(KeyframeTrack, ResultsDoNotDependOnTheCursor) {
    KeyframeTrack track;
    const float keys[][2] = {{0, 1}, {2, 3}, {2, -1}, {5, 4}, {6, 0}, {9, 2}};
    for (const auto& k : keys)
        track.AddKey(k[0], k[1]);
    const float times[] = {-1, 0, 1, 2, 2.5f, 4, 5, 5.5f, 6, 8, 9, 12};

    std::vector<float> fresh;
    for (float t : times) {
        KeyframeTrack other;
        for (const auto& k : keys)
            other.AddKey(k[0], k[1]);
        fresh.push_back(other.Evaluate(t));
    }
    // Forward, backward and jumping orders all agree with a fresh track.
    const int orders[][12] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                              {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
                              {11, 0, 7, 2, 9, 4, 10, 3, 6, 1, 8, 5}};
    for (const auto& order : orders)
        for (int i : order)
            EXPECT_EQ(fresh[i], track.Evaluate(times[i])) << "at t = " << times[i];
}

// A key that is not a finite number would break the time order: a NaN time
// sorts first and every later key lands behind it.
TEST(KeyframeTrack, KeysThatAreNotFiniteNumbersAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float refused[][2] = {{nan, 1}, {1, nan}, {inf, 1}, {-inf, 1}, {1, inf}};
    for (const auto& key : refused) {
        KeyframeTrack track;
        track.AddKey(0, 0);
        LogCapture log;
        EXPECT_EQ(track.AddKey(key[0], key[1]), nullptr);
        EXPECT_EQ(log.Count(LogWarning), 1) << key[0] << ", " << key[1];
        track.AddKey(10, 2);
        EXPECT_FLOAT_EQ(track.Evaluate(5), 1.0f);  // the smoothstep from (0, 0) to (10, 2)
        EXPECT_EQ(track.Last()->time, 10.0f);
    }
    LogCapture log;
    KeyframeTrack track;
    track.AddKey(nan, 1);
    EXPECT_TRUE(log.Has(MessageLine(PlayerMessages::KeyRefused, std::nan(""), 1.0)));
}

// Finite keys at the ends of the float range, or a denormal apart: float
// arithmetic gave NaN (infinity minus infinity, or a slope of infinity over
// infinity between far neighbours) or left the segment (products
// underflowing to zero).
TEST(KeyframeTrack, ExtremeKeysGiveValuesOnTheirSegment) {
    const float big = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        const char* what;
        float keys[3][2];
        bool linear;
        float t;
    };
    const Case cases[] = {
        {"far times and values, straight", {{-big, -big}, {big, big}, {big, big}}, true, 0.0f},
        {"far times and values, smooth", {{-big, -big}, {0, big}, {big, -big}}, false, -1e38f},
        {"neighbours far apart in time and value, smooth", {{-big, -big}, {0, 0}, {big, big}}, false, -1e38f},
        {"denormal times, straight", {{0, -2e-11f}, {1000 * tiny, -1e-11f}, {2000 * tiny, -3e-11f}}, true, 500 * tiny},
        {"denormal times, smooth", {{0, -2e-11f}, {1000 * tiny, big}, {2000 * tiny, -big}}, false, 1500 * tiny},
    };
    for (const Case& c : cases) {
        KeyframeTrack track;
        for (const auto& k : c.keys)
            if (Keyframe* key = track.AddKey(k[0], k[1]))
                key->linear = c.linear;
        const float got = track.Evaluate(c.t);
        EXPECT_FALSE(std::isnan(got)) << c.what;
        const Keyframe* q = track.First();
        while (q->next != nullptr && q->next->time <= c.t)
            q = q->next;
        if (c.linear) {
            EXPECT_GE(got, std::min(q->value, q->next->value)) << c.what;
            EXPECT_LE(got, std::max(q->value, q->next->value)) << c.what;
        }
    }
}

// A time that is not a number reads as before the first key, whatever the
// cursor: a clock gone wrong never gives a value that depends on history.
TEST(KeyframeTrack, ANaNTimeReadsAsBeforeTheFirstKey) {
    KeyframeTrack track;
    track.AddKey(0, 1);
    track.AddKey(10, 3);
    track.Evaluate(7);
    EXPECT_EQ(track.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_EQ(track.Evaluate(-std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ(track.Evaluate(std::numeric_limits<float>::infinity()), 3.0f);
}

TEST(KeyframeTrack, EvaluateAllocatesNothing) {
    KeyframeTrack track;
    for (int i = 0; i < 20; ++i)
        track.AddKey(static_cast<float>(i), static_cast<float>(i % 3));
    KeyframeTrack empty;

    const std::size_t before = AllocationCount();
    float sum = 0;
    for (float t = -2; t < 25; t += 1.0f / 60)
        sum += track.Evaluate(t) + empty.Evaluate(t);
    sum += track.Evaluate(3.5f);
    EXPECT_EQ(before, AllocationCount());
    EXPECT_GT(sum, 0.0f);
}

TEST(KeyframeTrack, DestructionDeletesEveryKey) {
    const std::size_t allocated = AllocationCount();
    const std::size_t freed = DeallocationCount();
    std::size_t made = 0;
    {
        KeyframeTrack track;
        track.AddKey(0, 0);
        track.AddKey(2, 1);
        track.AddKey(1, 3);
        made = AllocationCount() - allocated;
    }
    const std::size_t released = DeallocationCount() - freed;
    EXPECT_GE(made, 3u);  // at least the keys
    EXPECT_EQ(released, made);
}
