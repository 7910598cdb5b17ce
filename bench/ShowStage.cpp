/*
 * Builds the one Stage on the first call to TheStage and keeps it for the life of the process.
 * BindStage, StageView and FindPart then read that Stage. TimeFrame runs a draw and reads both
 * clocks, using CpuSeconds for CPU time over every thread of the process. Inside the initializer
 * the steps run in order: window, engine, target, binding, parts, clocks stopped, then the flat
 * pass. Because the clocks stop before FlatPass::Create, madeWall and madeCpu leave out the
 * reference pass.
 */
#include "bench/ShowStage.h"

#include "base/Utf8.h"
#include "bench/FlatPass.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "drawing/RenderTarget.h"
#include "platform/Window.h"
#include "player/Demoparts.h"
#include "player/Timeline.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

Stage* TheStage() {
    static Stage* stage = [] {
        const auto begin = std::chrono::steady_clock::now();
        const double cpuBegin = CpuSeconds();
        auto* made = new Stage;
        made->window = PlatformWindow::Open({64, 64, false, true});
        // The stage comes back with no target, so BindStage returns false and the benchmarks skip.
        if (made->window == nullptr)
            return made;
        StartEngine(&PlatformWindow::GLEntryPoint);
        Device->ResetState();
        // Bound before the parts are made, as the player's own target is.
        made->target = Device->CreateRenderTarget(Stage::Width, Stage::Height, 1);
        if (made->target == nullptr)
            return made;
        BindStage(*made);
        // When VYN_BENCH_DATA is set, its folder replaces the build's data folder.
        const char* other = std::getenv("VYN_BENCH_DATA");
        const std::wstring data = WidenPath(other != nullptr ? other : VYN_DATA_DIR);
        // When the timeline cannot be read, parts stays empty and FindPart returns null for every
        // name.
        if (const std::optional<Timeline> timeline = ReadTimeline(JoinPath(data, TimelineFileName)))
            made->parts = CreateDemoparts(*timeline, data);
        made->madeCpu = CpuSeconds() - cpuBegin;
        made->madeWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // The pass is made after the timings, so its cost stays out of them.
        made->flat = FlatPass::Create();
        return made;
    }();
    return stage;
}

bool BindStage(Stage& stage) {
    if (stage.target == nullptr)
        return false;
    stage.target->Bind();
    Device->SetViewport(0, 0, Stage::Width, Stage::Height, 0.0f, 1.0f);
    return true;
}

FrameView StageView(const Stage& stage) { return {stage.target.get(), 0, 0, Stage::Width, Stage::Height}; }

Demopart* FindPart(const std::string& name) {
    for (Demopart* part : TheStage()->parts)
        if (static_cast<TimelinePart*>(part)->GetName() == name)
            return part;
    return nullptr;
}

double Median(std::vector<double>& values) {
    if (values.empty())
        return 0.0;
    // This only partly sorts the values. For {3, 1, 2, 4}, index 2 receives 3, the upper of the
    // two middle values.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

FrameTime TimeFrame(const std::function<void()>& draw) {
    const auto wallBegin = std::chrono::steady_clock::now();
    const double cpuBegin = CpuSeconds();
    draw();
    // Waiting here inside both clocks makes the driver's deferred work count toward the frame.
    Device->Finish();
    FrameTime spent;
    spent.cpu = CpuSeconds() - cpuBegin;
    spent.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBegin).count();
    return spent;
}
