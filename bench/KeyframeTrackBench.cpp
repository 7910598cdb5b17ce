#include "player/KeyframeTrack.h"
#include "CpuTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A clock stepping one 60 Hz frame per call across a track of state.range(0)
// keys one second apart, wrapping to the start at the end.
void BM_KeyframeEvaluateForward(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    KeyframeTrack track;
    for (int i = 0; i < keys; ++i)
        track.AddKey(static_cast<float>(i), static_cast<float>((i * 7) % 5));
    const float end = static_cast<float>(keys);
    float t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(track.Evaluate(t));
        t += 1.0f / 60;
        if (t > end)
            t = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_KeyframeEvaluateForward)->Arg(4)->Arg(64);

namespace {

// Key times for a track of n keys: 0, 1, ... n - 1 in the order asked for.
std::vector<float> KeyTimes(int n, int order) {
    std::vector<float> times(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        times[static_cast<std::size_t>(i)] = static_cast<float>(i);
    if (order == 1)
        std::reverse(times.begin(), times.end());
    if (order == 2)
        std::shuffle(times.begin(), times.end(), std::mt19937(7));
    return times;
}

// Process CPU time: the machine is shared.
double BuildSeconds(const std::vector<float>& times) {
    const double start = CpuSeconds();
    KeyframeTrack track;
    for (float t : times)
        track.AddKey(t, t * 0.5f);
    benchmark::DoNotOptimize(track.Last());
    return CpuSeconds() - start;
}

// Building a track of 100,000 keys beside one of 10,000, in time order (as
// the show's tracks are built), in reverse and shuffled: `x_10k` is the ratio
// of the two build times in CPU time, 10 to 13 when a key costs O(log n)
// (more for shuffled keys, whose places in the index miss the caches) and
// about 100 when it costs O(n); `ns_per_key` is the CPU time of a key of the
// large track.
void BM_KeyframeBuild(benchmark::State& state) {
    const int order = static_cast<int>(state.range(0));
    const std::vector<float> small = KeyTimes(10000, order);
    const std::vector<float> large = KeyTimes(100000, order);
    double smallSeconds = 0.0;
    double largeSeconds = 0.0;
    for (auto _ : state) {
        smallSeconds += BuildSeconds(small);
        largeSeconds += BuildSeconds(large);
    }
    state.counters["x_10k"] = largeSeconds / smallSeconds;
    state.counters["ns_per_key"] = largeSeconds * 1e9 / (static_cast<double>(state.iterations()) * 100000.0);
    state.SetLabel(order == 0 ? "in order" : order == 1 ? "reversed" : "shuffled");
}

}  // namespace

BENCHMARK(BM_KeyframeBuild)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
