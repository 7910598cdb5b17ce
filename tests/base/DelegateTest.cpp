/*
 * Tests DelegateSet and the global TimeListeners broadcast. Recorder keeps every time it receives
 * and has a second method, so one target can be bound twice. SelfRemover takes its own delegate
 * out of the set while that set is calling it.
 */
#include "base/Delegate.h"
#include "base/TimeListeners.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recorder {
    std::vector<float> seen;
    void OnTime(float t) { seen.push_back(t); }
    void Other(float) {}
};

struct SelfRemover {
    DelegateSet<int>* set = nullptr;
    int calls = 0;
    void On(int) {
        ++calls;
        set->Remove(Delegate<int>::Bind<&SelfRemover::On>(this));
    }
};

}  // namespace

TEST(DelegateSet, HoldsNoDuplicatesAndOrdersByTargetThenFunction) {
    Recorder a, b;
    DelegateSet<float> set;
    EXPECT_TRUE(set.Add(Delegate<float>::Bind<&Recorder::OnTime>(&a)));
    // Add reports false for a delegate already present, with the same target and function, and the
    // set stays at one entry.
    EXPECT_FALSE(set.Add(Delegate<float>::Bind<&Recorder::OnTime>(&a)));
    EXPECT_TRUE(set.Add(Delegate<float>::Bind<&Recorder::Other>(&a)));
    EXPECT_TRUE(set.Add(Delegate<float>::Bind<&Recorder::OnTime>(&b)));
    EXPECT_EQ(3u, set.Size());
    // Entries are ordered by target address first, so the expected first entry is whichever
    // recorder sits lower in memory.
    Recorder* lower = &a < &b ? &a : &b;
    EXPECT_EQ(lower, set.First().target);
    // Removing a delegate that was never added reports false.
    EXPECT_FALSE(set.Remove(Delegate<float>::Bind<&Recorder::OnTime>(static_cast<Recorder*>(nullptr))));
}

TEST(DelegateSet, EntriesMayRemoveThemselvesWhileCalled) {
    DelegateSet<int> set;
    SelfRemover r[3];
    for (auto& x : r) {
        x.set = &set;
        set.Add(Delegate<int>::Bind<&SelfRemover::On>(&x));
    }
    set.Call(1);
    // Every entry removed itself during the first Call, so the second Call reaches nobody and each
    // count stays 1.
    set.Call(2);
    EXPECT_TRUE(set.Empty());
    for (auto& x : r)
        EXPECT_EQ(1, x.calls);
}

TEST(TimeListeners, BroadcastReachesRegisteredListenersOnly) {
    Recorder a, b;
    auto da = Delegate<float>::Bind<&Recorder::OnTime>(&a);
    auto db = Delegate<float>::Bind<&Recorder::OnTime>(&b);
    TimeListeners().Add(da);
    TimeListeners().Add(db);
    BroadcastTime(3.5f);
    TimeListeners().Remove(da);
    BroadcastTime(4.0f);
    // TimeListeners is global, so both delegates are removed before the test ends; the last
    // broadcast reaches neither.
    TimeListeners().Remove(db);
    BroadcastTime(4.5f);
    EXPECT_EQ(std::vector<float>{3.5f}, a.seen);
    EXPECT_EQ((std::vector<float>{3.5f, 4.0f}), b.seen);
}
