// Frame time of each demo part on the real driver at the player's 1280x720,
// rendered offscreen. Needs a display (run it under xvfb-run); under Mesa's
// llvmpipe this is the software renderer's cost, the figure that tells
// whether a scene stays smooth on a modest machine.
//
// One iteration is one frame of one part at the next of a few show times
// spread over its window, finished on the GPU before the clock stops. The
// "median_ms" counter is the median frame over all iterations; the reported
// time per iteration is the mean. "gl_calls" counts the OpenGL calls of a
// frame and "gl_filtered" those the device's caches found redundant.

#include "base/TimeListeners.h"
#include "base/Utf8.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "platform/Window.h"
#include "player/Demopart.h"
#include "player/Demoparts.h"
#include "player/Show.h"
#include "player/Timeline.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int Width = 1280;  // pixels
constexpr int Height = 720;  // pixels

struct Stage {
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<RenderTarget> target;
    PartList parts;
};

// The window, the engine and the parts, made once for the whole program and
// never freed: as in the player, parts live until the program ends.
Stage* TheStage() {
    static Stage* stage = [] {
        auto* made = new Stage;
        made->window = PlatformWindow::Open({64, 64, false, true});
        if (made->window == nullptr)
            return made;
        StartEngine();
        Device->ResetState();
        made->target = Device->CreateRenderTarget(Width, Height, 1);
        if (made->target == nullptr)
            return made;
        const std::wstring data = WidenPath(VYN_DATA_DIR);
        if (const std::optional<Timeline> timeline = ReadTimeline(JoinPath(data, TimelineFileName)))
            made->parts = CreateDemoparts(*timeline, data);
        return made;
    }();
    return stage;
}

Demopart* FindPart(const std::string& name) {
    for (Demopart* part : TheStage()->parts)
        if (static_cast<TimelinePart*>(part)->GetName() == name)
            return part;
    return nullptr;
}

void BM_PartFrame(benchmark::State& state, const char* partName, const std::vector<float>& showTimes) {
    Stage* stage = TheStage();
    Demopart* part = FindPart(partName);
    if (stage->target == nullptr || part == nullptr) {
        state.SkipWithError("no OpenGL context, or the part could not be created from the build's data");
        return;
    }
    stage->target->Bind();
    Device->SetViewport(0, 0, Width, Height, 0.0f, 1.0f);
    ViewportSize = vec2(static_cast<float>(Width), static_cast<float>(Height));
    const float start = part->GetTimeRange().x;

    // Every time once before measuring: the first frame of a pass builds
    // what the driver defers until first use.
    for (float t : showTimes) {
        BroadcastTime(t);
        Device->Clear(true, true, 0);
        part->Render(t - start);
    }
    Device->Finish();

    std::vector<double> frames;
    frames.reserve(1 << 16);
    std::size_t next = 0;
    const DrawingCounters before = Device->Counters();
    for (auto _ : state) {
        const float t = showTimes[next];
        next = (next + 1) % showTimes.size();
        const auto begin = std::chrono::steady_clock::now();
        BroadcastTime(t);
        Device->Clear(true, true, 0);
        part->Render(t - start);
        Device->Finish();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(spent.count());
        if (frames.size() < frames.capacity())
            frames.push_back(spent.count());
    }
    if (!frames.empty()) {
        std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
        state.counters["median_ms"] = frames[frames.size() / 2] * 1000.0;
    }
    // OpenGL calls a frame makes, and those the device's caches dropped.
    const DrawingCounters after = Device->Counters();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["gl_calls"] = static_cast<double>(after.calls - before.calls) / iterations;
    state.counters["gl_filtered"] = static_cast<double>(after.filtered - before.filtered) / iterations;
}

struct PartCase {
    const char* name;
    const char* part;              // its name in the timeline
    std::vector<float> showTimes;  // inside the window, away from its ends
};

// Manual timing, since a frame's work runs on the driver's threads as well as
// this one.
const int Registered = [] {
    static const PartCase cases[] = {
        {"quibo", "quibo", {5.0f, 14.0f, 25.0f, 38.0f, 44.0f, 55.0f}},
        {"vodod", "vodod", {46.0f, 50.0f, 54.0f, 57.0f}},
        {"julia", "julia", {61.0f, 64.0f, 66.5f, 69.0f, 71.5f}},
        {"gomb", "gomb", {73.0f, 76.0f, 79.0f, 83.0f}},
        {"greetings-hatter", "greetings-hatter", {86.0f, 92.0f, 98.0f, 104.0f}},
        {"greetings", "greetings2", {86.0f, 92.0f, 98.0f, 104.0f}},
        {"szavazz", "szavazz", {108.0f, 109.0f, 110.5f, 111.5f}},
    };
    for (const PartCase& c : cases)
        benchmark::RegisterBenchmark((std::string("BM_PartFrame/") + c.name).c_str(), BM_PartFrame, c.part, c.showTimes)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
