// Loading documents next to a bare RapidJSON parse of the same text with the
// loader's own parse flags: the ratio is what the loader costs beyond the
// parse (checking, base64 decoding, number conversion, node creation). The
// drawing device is the null one, so no GPU upload is timed.
//
// Two kinds of text: the show's seven documents as vyn-author writes them
// (VYN_DATA_DIR), one by one and all together, and a synthetic large one (a
// mesh of one million floats and a 1024 x 1024 RGBA8 texture).

#include "base/System.h"
#include "base/Utf8.h"
#include "bench/BenchMain.h"
#include "bench/CpuTime.h"
#include "document/DeserializeDocument.h"
#include "drawing/DrawingNull.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "nodes/Document.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift : {18, 12, 6, 0})
            out += alphabet[(v >> shift) & 63];
    }
    // 1024 * 1024 * 4 bytes is not a multiple of 3: one byte is left.
    if (i < bytes.size()) {
        const std::uint32_t v = bytes[i] << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    }
    return out;
}

const std::string& LargeDocument() {
    static const std::string text = [] {
        std::string json = R"({"nodes": [
{"node": "Document", "id": 1, "slots": {"graphs": [2]}},
{"node": "Graph", "id": 2, "slots": {"nodes": [3, 4]}},
{"node": "Static Mesh", "id": 3, "format": 3, "vertexcount": 200000, "vertices": [)";
        char number[32];
        for (int i = 0; i < 1000000; ++i) {
            std::snprintf(number, sizeof number, i == 0 ? "%.6g" : ", %.6g", (i % 2000) * 0.0137 - 13.0);
            json += number;
        }
        json += R"(]},
{"node": "Texture", "id": 4, "width": 1024, "height": 1024, "type": "RGBA8", "base64": ")";
        std::vector<std::uint8_t> pixels(1024 * 1024 * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 31 + (i >> 12));
        json += Base64(pixels);
        json += "\"}\n]}";
        return json;
    }();
    return text;
}

// The engine on the null device, for the duration of one benchmark.
struct NullEngine {
    NullEngine() {
        Device = new DrawingNull();
        Resources = new ResourceManager();
    }
    ~NullEngine() { StopEngine(); }
};

// The bare parse the loader's is measured against: the same text, the same
// flags, and, as the loader does, in place in a copy of it (so that each
// string's place in the file is known).
void ParseOnly(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    rapidjson::Document dom;
    dom.ParseInsitu<rapidjson::kParseIterativeFlag>(copy.get());
    benchmark::DoNotOptimize(dom.HasParseError());
}

// Each iteration parses every text, then loads every text, or the other way
// round on the next iteration, so that neither always finds the memory the
// other just freed. The benchmark's time is the loads'; the counters give the
// parses' time and the ratio of the two: of the fastest iteration of each,
// since other programs on a shared machine only ever add time, and of the
// means.
void MeasureLoadAgainstParse(benchmark::State& state, const std::vector<const std::string*>& texts) {
    NullEngine engine;
    double load = 0.0;
    double parse = 0.0;
    double fastestLoad = HUGE_VAL;
    double fastestParse = HUGE_VAL;
    std::size_t bytes = 0;
    for (const std::string* text : texts)
        bytes += text->size();
    bool parseFirst = true;
    for (auto _ : state) {
        bool loaded = true;
        for (bool parsing : {parseFirst, !parseFirst}) {
            if (parsing) {
                state.PauseTiming();
                const double t0 = CpuSeconds();
                for (const std::string* text : texts)
                    ParseOnly(*text);
                const double t = CpuSeconds() - t0;
                parse += t;
                fastestParse = std::min(fastestParse, t);
                state.ResumeTiming();
                continue;
            }
            std::vector<std::unique_ptr<Document>> roots;
            roots.reserve(texts.size());
            const double t0 = CpuSeconds();
            for (const std::string* text : texts)
                roots.emplace_back(DeserializeDocument(text->c_str()));
            const double t = CpuSeconds() - t0;
            load += t;
            fastestLoad = std::min(fastestLoad, t);
            state.PauseTiming();
            for (const auto& root : roots)
                loaded = loaded && root != nullptr;
            roots.clear();  // and with them every node and texture they made
            state.ResumeTiming();
        }
        if (!loaded) {
            SkipBenchmark(state, ExitFailed, "a document was rejected");
            return;
        }
        parseFirst = !parseFirst;
    }
    if (parse > 0.0) {
        state.counters["parse_ms"] = parse * 1000.0 / static_cast<double>(state.iterations());
        state.counters["load_ms"] = load * 1000.0 / static_cast<double>(state.iterations());
        state.counters["load_per_parse"] = fastestLoad / fastestParse;
        state.counters["mean_load_per_parse"] = load / parse;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void BM_LoadLargeDocument(benchmark::State& state) { MeasureLoadAgainstParse(state, {&LargeDocument()}); }
BENCHMARK(BM_LoadLargeDocument)->Unit(benchmark::kMillisecond);

// The show's documents, read once; an unreadable one is left empty.
const std::vector<std::pair<std::string, std::string>>& ShowDocuments() {
    static const auto documents = [] {
        std::vector<std::pair<std::string, std::string>> read;
        for (const char* name : {"quibo.vyn", "vodod.vyn", "greetings-hatter.vyn", "greetings2.vyn", "szavazz.vyn",
                                 "julia.vyn", "gomb.vyn"}) {
            std::size_t size = 0;
            std::unique_ptr<char[]> text(
                System::ReadFile(WidenPath(std::string(VYN_DATA_DIR "/") + name).c_str(), &size));
            read.emplace_back(name, text ? std::string(text.get(), size) : std::string());
        }
        return read;
    }();
    return documents;
}

void BM_LoadShowDocument(benchmark::State& state, std::size_t index) {
    const std::string& text = ShowDocuments()[index].second;
    if (text.empty()) {
        SkipBenchmark(state, ExitFailed, "the document could not be read; build the vyn_data target");
        return;
    }
    MeasureLoadAgainstParse(state, {&text});
}

void BM_LoadShowDocuments(benchmark::State& state) {
    std::vector<const std::string*> texts;
    for (const auto& [name, text] : ShowDocuments()) {
        if (text.empty()) {
            SkipBenchmark(state, ExitFailed, "a document could not be read; build the vyn_data target");
            return;
        }
        texts.push_back(&text);
    }
    MeasureLoadAgainstParse(state, texts);
}
BENCHMARK(BM_LoadShowDocuments)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    for (std::size_t i = 0; i < ShowDocuments().size(); ++i)
        benchmark::RegisterBenchmark(("BM_LoadShowDocument/" + ShowDocuments()[i].first).c_str(), BM_LoadShowDocument,
                                     i)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

void BM_ParseLargeDocumentRapidJSON(benchmark::State& state) {
    const std::string& text = LargeDocument();
    for (auto _ : state) {
        rapidjson::Document dom;
        dom.Parse(text.c_str());
        benchmark::DoNotOptimize(dom.HasParseError());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseLargeDocumentRapidJSON)->Unit(benchmark::kMillisecond);

// The same with the iterative parser the loader uses, to tell parser cost
// from loader cost.
void BM_ParseLargeDocumentRapidJSONIterative(benchmark::State& state) {
    const std::string& text = LargeDocument();
    for (auto _ : state) {
        rapidjson::Document dom;
        dom.Parse<rapidjson::kParseIterativeFlag>(text.c_str());
        benchmark::DoNotOptimize(dom.HasParseError());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseLargeDocumentRapidJSONIterative)->Unit(benchmark::kMillisecond);

}  // namespace
