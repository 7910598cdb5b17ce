// BM_ShowStart: opening the window, starting the engine, reading the
// timeline and making every part (loading, compiling, warming up), then the
// show's first frame at time 0, as the player does before it presents
// anything. "startup_ms" is the wall time, "startup_cpu_ms" the CPU time of
// every thread; "made_ms" and "first_frame_ms" split the wall time.
//
// BM_FirstFrame/<part>: the show frame at the part's start (0 for a part
// that starts before the show), drawn for the first time, against the median
// of the same frame drawn again, both in CPU time ("first_x_median"). Parts
// that start together share one frame. The figures are taken once, in show
// order, the first time any of these runs.

#include "bench/ShowStartBench.h"

#include "bench/BenchMain.h"
#include "bench/ShowStage.h"
#include "player/Demopart.h"
#include "player/Show.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>

namespace {

constexpr int Repeats = 9;  // warm frames a first frame is weighed against

struct StartFrame {
    FrameTime first;
    double medianCpu = 0.0;  // seconds, of the same frame drawn again
};

struct ShowStart {
    bool measured = false;
    std::map<float, StartFrame> frames;  // by show time, the first at 0
};

// Why the start could not be measured.
void SkipStartBenchmark(benchmark::State& state) {
    if (!BindStage(*TheStage()))
        SkipBenchmark(state, ExitNoContext, "no OpenGL context");
    else
        SkipBenchmark(state, ExitFailed, "no part could be created from the build's data");
}

float StartOf(Demopart& part) { return std::max(0.0f, part.GetTimeRange().x); }

const ShowStart& MeasureShowStart() {
    static const ShowStart measured = [] {
        ShowStart result;
        Stage* stage = TheStage();
        if (!BindStage(*stage) || stage->parts.empty())
            return result;
        result.frames[0.0f] = StartFrame{};
        for (Demopart* part : stage->parts)
            result.frames[StartOf(*part)] = StartFrame{};
        for (auto& [t, frame] : result.frames) {
            const float showTime = t;
            auto draw = [&] { RenderShowFrame(stage->parts, showTime, StageView(*stage)); };
            frame.first = TimeFrame(draw);
            std::vector<double> again;
            for (int i = 0; i < Repeats; ++i)
                again.push_back(TimeFrame(draw).cpu);
            frame.medianCpu = Median(again);
        }
        result.measured = true;
        return result;
    }();
    return measured;
}

void BM_ShowStart(benchmark::State& state) {
    const ShowStart& start = MeasureShowStart();
    if (!start.measured) {
        SkipStartBenchmark(state);
        return;
    }
    const Stage& stage = *TheStage();
    const FrameTime& first = start.frames.begin()->second.first;
    for (auto _ : state)
        state.SetIterationTime(stage.madeWall + first.wall);
    state.counters["startup_ms"] = (stage.madeWall + first.wall) * 1000.0;
    state.counters["startup_cpu_ms"] = (stage.madeCpu + first.cpu) * 1000.0;
    state.counters["made_ms"] = stage.madeWall * 1000.0;
    state.counters["first_frame_ms"] = first.wall * 1000.0;
}

void BM_FirstFrame(benchmark::State& state, const std::string& partName) {
    const ShowStart& start = MeasureShowStart();
    if (!start.measured) {
        SkipStartBenchmark(state);
        return;
    }
    Demopart* part = FindPart(partName);
    if (part == nullptr) {
        SkipBenchmark(state, ExitFailed, "the part could not be created from the build's data");
        return;
    }
    const StartFrame& frame = start.frames.at(StartOf(*part));
    for (auto _ : state)
        state.SetIterationTime(frame.first.cpu);
    state.counters["first_cpu_ms"] = frame.first.cpu * 1000.0;
    state.counters["median_cpu_ms"] = frame.medianCpu * 1000.0;
    state.counters["first_x_median"] = frame.medianCpu > 0.0 ? frame.first.cpu / frame.medianCpu : 0.0;
}

}  // namespace

void RegisterShowStartBenchmarks(const std::vector<std::string>& partNames) {
    benchmark::RegisterBenchmark("BM_ShowStart", BM_ShowStart)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (const std::string& name : partNames)
        benchmark::RegisterBenchmark(("BM_FirstFrame/" + name).c_str(), BM_FirstFrame, name)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
}
