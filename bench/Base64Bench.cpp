#include "base/Base64.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// Valid base64 of the given length (a multiple of 4), as a texture would carry.
std::string MakeText(std::size_t length) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text(length, 'A');
    std::uint32_t state = 12345;
    for (char& c : text) {
        state = state * 1664525u + 1013904223u;
        c = alphabet[state >> 26];
    }
    return text;
}

void BM_DecodeBase64(benchmark::State& state) {
    const std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string bytes = DecodeBase64(text);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_DecodeBase64)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
