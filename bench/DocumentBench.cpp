// Loading a large document (a mesh of one million floats and a 1024 x 1024
// RGBA8 texture) next to a bare RapidJSON parse of the same text: the ratio
// is what the loader costs beyond the parse (checking, base64 decoding,
// number conversion, node creation). The drawing device is the null one, so
// no GPU upload is timed.

#include "bench/CpuTime.h"
#include "document/DeserializeDocument.h"
#include "drawing/DrawingNull.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "drawing/Texture.h"
#include "nodes/Document.h"
#include "nodes/Graph.h"
#include "nodes/ValueNode.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <cstdio>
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

// Destroys a loaded document and the texture record it made (records are
// otherwise kept for the program's life).
void Release(Document* root) {
    Graph* graph = root->GetFirstGraph();
    std::vector<Node*> nodes = graph->GetNodes();
    for (Node* node : nodes) {
        if (auto* texture = dynamic_cast<StaticValueNode<NodeTypes::Texture>*>(node)) {
            Texture* record = texture->GetValue();
            delete[] static_cast<const unsigned char*>(record->pixels);
            delete record;
        }
        delete node;
    }
    delete graph;
    delete root;
}

void BM_LoadLargeDocument(benchmark::State& state) {
    const std::string& text = LargeDocument();
    NullEngine engine;
    double load = 0.0;
    double parse = 0.0;
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        Document* root = DeserializeDocument(text.c_str());
        const double t1 = CpuSeconds();
        state.PauseTiming();
        if (root == nullptr) {
            state.SkipWithError("the document was rejected");
            break;
        }
        Release(root);
        // The bare parse of the same text, in the same iteration, for the ratio.
        const double t2 = CpuSeconds();
        {
            rapidjson::Document dom;
            dom.Parse(text.c_str());
            benchmark::DoNotOptimize(dom.HasParseError());
        }
        const double t3 = CpuSeconds();
        state.ResumeTiming();
        load += t1 - t0;
        parse += t3 - t2;
    }
    if (parse > 0.0) {
        state.counters["parse_ms"] = parse * 1000.0 / static_cast<double>(state.iterations());
        state.counters["load_per_parse"] = load / parse;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadLargeDocument)->Unit(benchmark::kMillisecond);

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
