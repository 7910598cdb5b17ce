// What `vyn capture` costs beside rendering alone, at 1280x720 with the
// capture's default multisampling, over the same frames in one run:
// - render: each frame drawn, its samples resolved as showing it would, and
//   finished on the GPU; nothing read back;
// - read: the same, read back into memory, nothing written (for reference);
// - png: the capture's own loop (CaptureLoop) into a folder of PNG frames;
// - mp4: the same into an MP4 through ffmpeg with the default preset and
//   crf, ffmpeg's start and its finishing of the file included.
// One iteration runs the three in turn over the same frames, so that load
// from other programs on a shared machine falls on all of them alike.
//
// Counters: "render_ms", "png_ms", "mp4_ms" are wall time a frame;
// "png_ratio" and "mp4_ratio" divide them by render_ms (the figures the
// capture is held to: at most 2 and 1.5). "png_cpu_ratio" and
// "mp4_cpu_ratio" do the same with CPU time, ffmpeg's included: the work
// done rather than the time waited.
//
// VYN_BENCH_FROM (show seconds, default 40) and VYN_BENCH_FRAMES (default
// 30) choose the frames, at 60 fps; VYN_BENCH_PRESET another x264 preset. Needs a display (xvfb-run) and ffmpeg.

#include "bench/BenchMain.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "platform/Window.h"
#include "player/OffscreenShow.h"
#include "player/ShowPicture.h"
#include "player/Timeline.h"
#include "tools/vyn/CaptureLoop.h"
#include "tools/vyn/FrameSink.h"

#include "CpuTime.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int Width = ShowWidth;    // pixels
constexpr int Height = ShowHeight;  // pixels
constexpr int Samples = 4;          // vyn capture's default
constexpr int Fps = 60;

double Setting(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atof(text) : fallback;
}

struct Stage {
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<OffscreenShow> show;
    std::string soundtrack;
};

Stage* TheStage() {
    static Stage* stage = [] {
        auto* made = new Stage;
        made->window = PlatformWindow::Open({64, 64, false, true});
        if (made->window == nullptr || !StartEngine(&PlatformWindow::GLEntryPoint))
            return made;
        Device->ResetState();
        const fs::path data(VYN_DATA_DIR);
        const std::optional<Timeline> timeline = ReadTimeline((data / TimelineFileName).wstring());
        if (!timeline)
            return made;
        made->soundtrack = (data / timeline->soundtrack).string();
        made->show = OffscreenShow::Create(*timeline, data.wstring(), Width, Height, Samples);
        return made;
    }();
    return stage;
}

// Wall and CPU seconds of one stretch, ffmpeg's CPU included once it has
// been waited for.
struct Spent {
    double wall = 0.0;
    double cpu = 0.0;
};

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

template <class Work>
Spent Measure(Work work) {
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds() + ChildrenCpuSeconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
            CpuSeconds() + ChildrenCpuSeconds() - cpu};
}

// The capture's loop into out; false when it failed.
bool Capture(Stage& stage, const std::string& out, FrameRange range) {
    FrameSink::Settings where;
    where.out = out;
    where.width = Width;
    where.height = Height;
    where.fps = Fps;
    where.start = FrameTime(range.first, Fps);
    where.soundtrack = stage.soundtrack;
    where.force = true;
    if (const char* preset = std::getenv("VYN_BENCH_PRESET"))
        where.preset = preset;
    std::unique_ptr<FrameSink> sink = FrameSink::Open(where);
    if (sink == nullptr)
        return false;
    const int done = CaptureLoop(*stage.show, *sink, nullptr, range, Fps, [](int) { return true; });
    return done == range.end - range.first && sink->Finish();
}

void BM_Capture(benchmark::State& state) {
    Stage* stage = TheStage();
    if (stage->window == nullptr) {
        SkipBenchmark(state, ExitNoContext, "no OpenGL context");
        return;
    }
    if (stage->show == nullptr) {
        SkipBenchmark(state, ExitFailed, "the show could not be made from the build's data");
        return;
    }
    const int first = static_cast<int>(Setting("VYN_BENCH_FROM", 40.0) * Fps);
    const FrameRange range{first, first + static_cast<int>(Setting("VYN_BENCH_FRAMES", 30.0))};
    const int frames = range.end - range.first;
    const fs::path scratch = fs::temp_directory_path() / ("vyn-bench-capture-" + std::to_string(::getpid()));
    fs::create_directories(scratch);

    // Programs compiled and first drawn before anything is timed.
    for (int n = range.first; n < range.end; n += 10)
        stage->show->Draw(FrameTime(n, Fps));
    Device->Finish();

    Spent render, read, png, mp4;
    std::vector<unsigned char> rgb;
    bool failed = false;
    for (auto _ : state) {
        const Spent r = Measure([&] {
            for (int n = range.first; n < range.end; ++n) {
                stage->show->Draw(FrameTime(n, Fps));
                stage->show->Resolve();
            }
            Device->Finish();
        });
        const Spent b = Measure([&] {
            for (int n = range.first; n < range.end; ++n) {
                stage->show->Draw(FrameTime(n, Fps));
                stage->show->Read(rgb);
            }
        });
        const Spent p = Measure([&] { failed |= !Capture(*stage, (scratch / "frames").string(), range); });
        const Spent m = Measure([&] { failed |= !Capture(*stage, (scratch / "show.mp4").string(), range); });
        state.SetIterationTime(r.wall + b.wall + p.wall + m.wall);
        render.wall += r.wall, render.cpu += r.cpu;
        read.wall += b.wall, read.cpu += b.cpu;
        png.wall += p.wall, png.cpu += p.cpu;
        mp4.wall += m.wall, mp4.cpu += m.cpu;
    }
    fs::remove_all(scratch);
    if (failed) {
        SkipBenchmark(state, ExitFailed, "a capture failed (is ffmpeg installed?)");
        return;
    }
    const double perFrame = 1000.0 / (static_cast<double>(frames) * static_cast<double>(state.iterations()));
    state.counters["render_ms"] = render.wall * perFrame;
    state.counters["render_cpu_ms"] = render.cpu * perFrame;
    state.counters["read_ms"] = read.wall * perFrame;
    state.counters["png_ms"] = png.wall * perFrame;
    state.counters["mp4_ms"] = mp4.wall * perFrame;
    state.counters["png_ratio"] = png.wall / render.wall;
    state.counters["mp4_ratio"] = mp4.wall / render.wall;
    state.counters["read_ratio"] = read.wall / render.wall;
    state.counters["png_cpu_ratio"] = png.cpu / render.cpu;
    state.counters["mp4_cpu_ratio"] = mp4.cpu / render.cpu;
}

BENCHMARK(BM_Capture)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
