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
#include "bench/BenchMain.h"
#include "bench/FlatPass.h"
#include "bench/ShowStage.h"
#include "bench/ShowStartBench.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "player/Demopart.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The part's median frame, and its ratio in CPU time to the median flat
// frame drawn after each of its frames: interleaved, so that a machine whose
// load changes during the run weighs both alike.
void ReportFrames(benchmark::State& state, const std::vector<FrameTime>& frames, const std::vector<FrameTime>& flats) {
    if (frames.empty() || flats.empty())
        return;
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> flatCpu;
    for (const FrameTime& frame : frames) {
        wall.push_back(frame.wall);
        cpu.push_back(frame.cpu);
    }
    for (const FrameTime& flat : flats)
        flatCpu.push_back(flat.cpu);
    const double medianCpu = Median(cpu);
    const double flat = Median(flatCpu);
    state.counters["median_ms"] = Median(wall) * 1000.0;
    state.counters["cpu_ms"] = medianCpu * 1000.0;
    state.counters["flat_cpu_ms"] = flat * 1000.0;
    state.counters["x_flat"] = flat > 0.0 ? medianCpu / flat : 0.0;
}

// The reference alone: a clear and a constant-colour full-screen pass.
void BM_FlatFrame(benchmark::State& state) {
    Stage* stage = TheStage();
    if (!BindStage(*stage) || stage->flat == nullptr) {
        SkipBenchmark(state, ExitNoContext, "no OpenGL context");
        return;
    }
    auto draw = [stage] { stage->flat->Frame(); };
    TimeFrame(draw);
    std::vector<double> wall;
    std::vector<double> cpu;
    for (auto _ : state) {
        const FrameTime spent = TimeFrame(draw);
        state.SetIterationTime(spent.wall);
        wall.push_back(spent.wall);
        cpu.push_back(spent.cpu);
    }
    state.counters["median_ms"] = Median(wall) * 1000.0;
    state.counters["cpu_ms"] = Median(cpu) * 1000.0;
}

void BM_PartFrame(benchmark::State& state, const char* partName, const std::vector<float>& showTimes) {
    Stage* stage = TheStage();
    Demopart* part = FindPart(partName);
    if (!BindStage(*stage) || stage->flat == nullptr) {
        SkipBenchmark(state, ExitNoContext, "no OpenGL context");
        return;
    }
    if (part == nullptr) {
        SkipBenchmark(state, ExitFailed, "the part could not be created from the build's data");
        return;
    }
    const float start = part->GetTimeRange().x;

    // Every time once before measuring: the first frame of a pass builds
    // what the driver defers until first use.
    for (float t : showTimes) {
        BroadcastTime(t);
        Device->Clear(true, true, 0);
        part->Render(t - start, StageView(*stage).Size());
    }
    Device->Finish();

    std::vector<FrameTime> frames;
    std::vector<FrameTime> flats;
    std::size_t next = 0;
    std::uint64_t calls = 0;
    std::uint64_t filtered = 0;
    for (auto _ : state) {
        const float t = showTimes[next];
        next = (next + 1) % showTimes.size();
        const DrawingCounters before = Device->Counters();
        const FrameTime spent = TimeFrame([&] {
            BroadcastTime(t);
            Device->Clear(true, true, 0);
            part->Render(t - start, StageView(*stage).Size());
        });
        const DrawingCounters after = Device->Counters();
        calls += after.calls - before.calls;
        filtered += after.filtered - before.filtered;
        state.SetIterationTime(spent.wall);
        frames.push_back(spent);
        flats.push_back(TimeFrame([stage] { stage->flat->Frame(); }));
    }
    ReportFrames(state, frames, flats);
    // OpenGL calls a frame makes, and those the device's caches dropped.
    const double iterations = static_cast<double>(state.iterations());
    state.counters["gl_calls"] = static_cast<double>(calls) / iterations;
    state.counters["gl_filtered"] = static_cast<double>(filtered) / iterations;
}

struct PartCase {
    const char* name;
    const char* part;              // its name in the timeline
    std::vector<float> showTimes;  // inside the window, away from its ends
};

constexpr int FramesPerTime = 3;  // every show time of a case is drawn this often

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
    std::vector<std::string> names;
    for (const PartCase& c : cases)
        names.push_back(c.part);
    RegisterShowStartBenchmarks(names);
    benchmark::RegisterBenchmark("BM_FlatFrame", BM_FlatFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
    for (const PartCase& c : cases)
        benchmark::RegisterBenchmark((std::string("BM_PartFrame/") + c.name).c_str(), BM_PartFrame, c.part, c.showTimes)
            ->UseManualTime()
            ->Iterations(static_cast<benchmark::IterationCount>(FramesPerTime * c.showTimes.size()))
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
