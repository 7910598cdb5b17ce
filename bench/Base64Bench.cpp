// Base64 decoding of 64 MiB, as large textures carry, beside a plain table
// decoder in the same run. Both write into a fresh buffer each time, so both
// pay for its first touch; the ratio is the engine's speed over the plain
// one's, above 1 when the engine is faster.

#include "base/Base64.h"
#include "bench/CpuTime.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr std::size_t TextLength = 64u << 20;  // bytes

const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Valid base64 of the given length (a multiple of 4), as a texture would carry.
const std::string& Text() {
    static const std::string text = [] {
        std::string made(TextLength, 'A');
        std::uint32_t state = 12345;
        for (char& c : made) {
            state = state * 1664525u + 1013904223u;
            c = Alphabet[state >> 26];
        }
        return made;
    }();
    return text;
}

// The reference: one look-up per character, four characters to three bytes,
// stopping at the first group with a character outside the alphabet.
std::size_t PlainDecode(const std::string& text, unsigned char* out) {
    static const std::array<std::int8_t, 256> table = [] {
        std::array<std::int8_t, 256> made{};
        made.fill(-1);
        for (int i = 0; i < 64; ++i)
            made[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
        return made;
    }();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = 0;
    for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
        const int a = table[in[i]], b = table[in[i + 1]], c = table[in[i + 2]], d = table[in[i + 3]];
        if ((a | b | c | d) < 0)
            break;
        out[n++] = static_cast<unsigned char>((a << 2) | (b >> 4));
        out[n++] = static_cast<unsigned char>((b << 4) | (c >> 2));
        out[n++] = static_cast<unsigned char>((c << 6) | d);
    }
    return n;
}

// Decodes into a fresh buffer and gives back the CPU seconds it took.
template <typename Decode>
double TimeIntoFreshBuffer(Decode decode) {
    const double start = CpuSeconds();
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[MaxDecodedBase64Size(Text().size())]);
    benchmark::DoNotOptimize(decode(buffer.get()));
    benchmark::DoNotOptimize(buffer.get());
    const double spent = CpuSeconds() - start;
    buffer.reset();
    return spent;
}

void BM_DecodeBase64IntoFreshBuffer(benchmark::State& state) {
    const std::string& text = Text();
    double engine = 0.0, plain = 0.0;
    for (auto _ : state) {
        const double spent = TimeIntoFreshBuffer([&](unsigned char* out) { return DecodeBase64Into(text, out); });
        state.PauseTiming();
        plain += TimeIntoFreshBuffer([&](unsigned char* out) { return PlainDecode(text, out); });
        state.ResumeTiming();
        engine += spent;
    }
    const double bytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations());
    state.counters["GB_per_s"] = bytes / engine * 1e-9;
    state.counters["plain_GB_per_s"] = bytes / plain * 1e-9;
    state.counters["speed_vs_plain"] = plain / engine;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_DecodeBase64IntoFreshBuffer)->Unit(benchmark::kMillisecond);

// The decoding alone: both write into one buffer touched before.
void BM_DecodeBase64IntoWarmBuffer(benchmark::State& state) {
    const std::string& text = Text();
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[MaxDecodedBase64Size(text.size())]());
    double engine = 0.0, plain = 0.0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        benchmark::DoNotOptimize(DecodeBase64Into(text, buffer.get()));
        const double middle = CpuSeconds();
        benchmark::DoNotOptimize(PlainDecode(text, buffer.get()));
        benchmark::ClobberMemory();
        engine += middle - start;
        plain += CpuSeconds() - middle;
    }
    const double bytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations());
    state.counters["GB_per_s"] = bytes / engine * 1e-9;
    state.counters["plain_GB_per_s"] = bytes / plain * 1e-9;
    state.counters["speed_vs_plain"] = plain / engine;
}
BENCHMARK(BM_DecodeBase64IntoWarmBuffer)->Unit(benchmark::kMillisecond);

// The string result, cleared before it is written.
void BM_DecodeBase64String(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        std::string bytes = DecodeBase64(text);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeBase64String)->Unit(benchmark::kMillisecond);

}  // namespace
