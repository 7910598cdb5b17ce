#include "player/KeyframeTrack.h"

#include <benchmark/benchmark.h>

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
