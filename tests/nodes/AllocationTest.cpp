// Per-frame paths must not allocate: invalidating a built graph, evaluating
// it again and broadcasting the time.

#include "AllocationCounter.h"
#include "NodeProbe.h"

#include "base/TimeListeners.h"
#include "nodes/FloatsToVec3Node.h"
#include "nodes/TimeNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SettledGraph : ::testing::Test {
    TimeNode time;
    StaticValueNode<NodeTypes::Float> y;
    FloatsToVec3Node f;
    ProbeNode camera{NodeTypes::Camera}, scene{NodeTypes::Scene};
    ListenerLog listener;

    void SetUp() override {
        f.GetX().Connect(&time);
        f.GetY().Connect(&y);
        camera.AddValueSlot<NodeTypes::Vec3>().Connect(&f);
        scene.AddSlot(NodeTypes::Camera, false).Connect(&camera);
        camera.record = false;
        scene.record = false;
        listener.events.reserve(16);
        listener.Watch(f);
        scene.Evaluate();
        ASSERT_TRUE(scene.IsUpToDate());
    }
};

TEST_F(SettledGraph, ValueChangeAndReEvaluationDoNotAllocate) {
    AllocationWatch watch;
    y.SetValue(2.0f);                 // invalidates f, camera and scene
    y.NotifyValueChanged();           // everything already out of date
    scene.Evaluate();                 // re-operates f, camera, scene
    scene.Evaluate();                 // up to date: no work
    const vec3 value = f.GetValue();  // up to date: no work
    EXPECT_EQ(watch.Allocations(), 0u);
    EXPECT_EQ(value, vec3(0, 2, 0));
    EXPECT_EQ(camera.operated, 2);
    EXPECT_EQ(listener.events.size(), 2u) << "f's listeners hear of both notifications";
}

TEST_F(SettledGraph, TimeBroadcastDoesNotAllocate) {
    AllocationWatch watch;
    BroadcastTime(5.0f);
    scene.Evaluate();
    EXPECT_EQ(watch.Allocations(), 0u);
    EXPECT_EQ(f.GetValue(), vec3(5, 0, 0));
    EXPECT_EQ(scene.operated, 2);
}

TEST(AllocationCounter, CountsAllocations) {
    AllocationWatch watch;
    std::vector<int> numbers(64, 1);
    volatile int sum = 0;
    for (int n : numbers)
        sum = sum + n;
    EXPECT_EQ(watch.Allocations(), 1u);
    EXPECT_EQ(sum, 64);
}

}  // namespace
