// Drawing what a hostile or careless document may build: cycles and dense
// webs of children, long chains, instance counts and frames beyond reason.

#include "LogCapture.h"
#include "RenderTestKit.h"
#include "nodes/NodesMessages.h"
#include "render/RenderMessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LinesContaining(const LogCapture& log, const std::string& text) {
    std::vector<std::string> lines;
    for (const auto& line : log.Texts())
        if (line.find(text) != std::string::npos)
            lines.push_back(line);
    return lines;
}

int CountContaining(const LogCapture& log, const std::string& text) {
    return static_cast<int>(LinesContaining(log, text).size());
}

// Drawables that share one triangle and one pass.
struct Crowd {
    explicit Crowd(int count) : kit(vec4(1, 0, 0, 1), vec3(0, 0, 0)) {
        for (int i = 0; i < count; ++i) {
            drawables.push_back(std::make_unique<Drawable>());
            drawables.back()->GetMeshSlot().Connect(kit.mesh.get());
            drawables.back()->GetMaterialSlot().Connect(kit.material.get());
        }
    }
    PaintedTriangle kit;
    std::vector<std::unique_ptr<Drawable>> drawables;
};

}  // namespace

using HostileRender = RenderGLTest;

// Before, the change notification went round a -> b -> a until the stack ran
// out; now the cycle is named once and each drawable draws once.
TEST_F(HostileRender, ACycleThroughChildrenIsReportedOnceAndEachDrawableDrawsOnce) {
    Crowd crowd(2);
    Drawable& a = *crowd.drawables[0];
    Drawable& b = *crowd.drawables[1];
    a.SetName("a");
    b.SetName("b");
    LogCapture log;
    ASSERT_TRUE(a.GetChildrenSlot().Connect(&b));
    ASSERT_TRUE(b.GetChildrenSlot().Connect(&a));
    a.GetMoveSlot().GetDefault().SetValue(vec3(1, 0, 0));
    b.GetMoveSlot().GetDefault().SetValue(vec3(0, 1, 0));
    RenderWithDefaultCamera({&a});
    EXPECT_EQ(device->draws.size(), 2u);
    // Named from wherever the walk met it first.
    const std::string cycle = MessageLine(NodesMessages::CycleInNotify, "");
    const std::vector<std::string> cycles = LinesContaining(log, "Cycle of nodes");
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_TRUE(cycles[0] == cycle + "Drawable \"a\" -> Drawable \"b\" -> Drawable \"a\"" ||
                cycles[0] == cycle + "Drawable \"b\" -> Drawable \"a\" -> Drawable \"b\"")
        << cycles[0];
    // A drawable that is its own child.
    Crowd self(1);
    Drawable& c = *self.drawables[0];
    ASSERT_TRUE(c.GetChildrenSlot().Connect(&c));
    device->Forget();
    RenderWithDefaultCamera({&c});
    EXPECT_EQ(device->draws.size(), 1u);
    EXPECT_EQ(CountContaining(log, "Drawable (unnamed) -> Drawable (unnamed)"), 1);
    RenderWithDefaultCamera({&c});
    EXPECT_EQ(LinesContaining(log, "Cycle of nodes").size(), 2u) << "each cycle is reported once";
}

TEST_F(HostileRender, InstancesAreCutToTheBudgetOnceWithAWarning) {
    Crowd crowd(1);
    Drawable& d = *crowd.drawables[0];
    d.SetName("many");
    LogCapture log;
    d.GetInstancesSlot().GetDefault().SetValue(std::numeric_limits<float>::infinity());
    RenderWithDefaultCamera({&d});
    RenderWithDefaultCamera({&d});
    ASSERT_EQ(device->draws.size(), 2u);
    EXPECT_EQ(device->draws[0].instanceCount, Drawable::MaxInstances);
    EXPECT_EQ(
        LinesContaining(log, "instances cut"),
        std::vector<std::string>{MessageLine(RenderMessages::InstancesCut, "Drawable \"many\"", INFINITY, 65536)});
    EXPECT_EQ(log.Count(LogWarning), 1);
}

TEST_F(HostileRender, AFrameDrawsWithinItsBudget) {
    Crowd crowd(RenderBudget::FrameDraws + 100);
    std::vector<Drawable*> all;
    for (auto& d : crowd.drawables)
        all.push_back(d.get());
    LogCapture log;
    RenderWithDefaultCamera(all);
    EXPECT_EQ(device->draws.size(), static_cast<std::size_t>(RenderBudget::FrameDraws));
    EXPECT_EQ(CountContaining(log, "the frame's budget of 262144 vertices in 4096 draws is spent"), 1);

    // Vertices: instances that would pass the frame's budget are cut to it.
    device->Forget();
    crowd.drawables[0]->GetInstancesSlot().GetDefault().SetValue(60000.0f);  // 3 vertices each
    crowd.drawables[1]->GetInstancesSlot().GetDefault().SetValue(60000.0f);
    RenderWithDefaultCamera({all[0], all[1], all[2]});
    ASSERT_EQ(device->draws.size(), 2u);
    EXPECT_EQ(device->draws[0].instanceCount, 60000);
    EXPECT_EQ(device->draws[1].instanceCount, (RenderBudget::FrameVertices - 180000) / 3);
}

// Every drawable of a level is a child of both of the level above: 2^40
// paths, of which one frame draws what its budget allows.
TEST_F(HostileRender, ADenseWebOfChildrenEndsWithinTheFrame) {
    Crowd crowd(80);
    for (int level = 1; level < 40; ++level)
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                ASSERT_TRUE(crowd.drawables[2 * (level - 1) + j]->GetChildrenSlot().Connect(
                    crowd.drawables[2 * level + i].get()));
    LogCapture log;
    RenderWithDefaultCamera({crowd.drawables[0].get(), crowd.drawables[1].get()});
    EXPECT_EQ(device->draws.size(), static_cast<std::size_t>(RenderBudget::FrameDraws));

    // Without meshes nothing draws, so only the visits end the walk.
    for (auto& d : crowd.drawables)
        d->GetMeshSlot().Disconnect(crowd.kit.mesh.get());
    device->Forget();
    RenderWithDefaultCamera({crowd.drawables[0].get()});
    EXPECT_TRUE(device->draws.empty());
    EXPECT_EQ(CountContaining(log, "the frame's budget of 1048576 drawables visited is spent"), 1);
}

// Far deeper than the native stack could follow by recursion.
TEST_F(HostileRender, ALongChainOfChildrenNeedsNoNativeStack) {
    constexpr int Length = 200000;
    std::vector<std::unique_ptr<Drawable>> chain;
    for (int i = 0; i < Length; ++i)
        chain.push_back(std::make_unique<Drawable>());
    for (int i = 0; i + 1 < Length; ++i)
        ASSERT_TRUE(chain[i]->GetChildrenSlot().Connect(chain[i + 1].get()));
    PaintedTriangle end(vec4(0, 1, 0, 1), vec3(0, 0, 0));
    ASSERT_TRUE(chain.back()->GetChildrenSlot().Connect(end.drawable.get()));
    RenderWithDefaultCamera({chain.front().get()});
    EXPECT_EQ(device->draws.size(), 1u);
    EXPECT_GT(Find({0, 255, 0}).count, 0);
}
