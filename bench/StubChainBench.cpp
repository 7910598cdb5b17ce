// A pass fed by a long chain of stubs, loaded and evaluated as `vyn check`
// does (on the null device, so the driver's compile is not timed), at two
// lengths in the same run: what it costs must grow with the length, so the
// longer chain, ten times the shorter, should take about ten times as long
// (`x_tenfold`, the fastest iterations' ratio; above 12 means something grows
// faster than the chain).

#include "bench/BenchMain.h"
#include "bench/CpuTime.h"
#include "document/DeserializeDocument.h"
#include "drawing/DrawingNull.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "nodes/Document.h"
#include "nodes/Graph.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// A pass whose fragment stub reads the end of a chain of `length` stubs, each
// adding one to what the next one returns.
std::string ChainDocument(int length) {
    constexpr int First = 6;  // the id of the chain's first stub
    std::string json = R"({"nodes": [
{"node": "Document", "id": 1, "slots": {"graphs": [2]}},
{"node": "Graph", "id": 2, "slots": {"nodes": [3]}},
{"node": "Pass", "id": 3, "slots": {"Vertex shader": 4, "Fragment shader": 5}},
{"node": "Stub", "id": 4, "source": ":name \"place\"\n:input vec3 aPosition\nSHADER {\n  gl_Position = vec4(aPosition, 1.0);\n}\n"},
{"node": "Stub", "id": 5, "source": ":name \"paint\"\n:param float level\n:output vec4 fragColor\nSHADER {\n  fragColor = vec4(level);\n}\n",
 "slots": {"level": {"default": 0, "id": 6}}})";
    for (int i = 0; i < length; ++i) {
        const int id = First + i;
        json += ",\n{\"node\": \"Stub\", \"id\": " + std::to_string(id) +
                ", \"source\": \":name \\\"step\\\"\\n:returns float\\n:param float x\\nSHADER {\\n  return x + "
                "1.0;\\n}\\n\"";
        if (i + 1 < length)
            json += ", \"slots\": {\"x\": {\"default\": 0, \"id\": " + std::to_string(id + 1) + "}}";
        json += "}";
    }
    return json + "\n]}";
}

struct NullEngine {
    NullEngine() {
        Device = new DrawingNull();
        Resources = new ResourceManager();
    }
    ~NullEngine() { StopEngine(); }
};

struct CheckTime {
    double load = -1.0;     // CPU seconds to load the text; negative when rejected
    double evaluate = 0.0;  // CPU seconds to evaluate its first graph (the pass builds its shaders)
    double Total() const { return load + evaluate; }
};

CheckTime Check(const std::string& text) {
    CheckTime spent;
    const double t0 = CpuSeconds();
    std::unique_ptr<Document> root(DeserializeDocument(text.c_str()));
    if (root == nullptr || root->GetFirstGraph() == nullptr)
        return spent;
    const double t1 = CpuSeconds();
    root->GetFirstGraph()->EvaluateNodes();
    spent.load = t1 - t0;
    spent.evaluate = CpuSeconds() - t1;
    return spent;
}

void BM_CheckStubChain(benchmark::State& state) {
    const int shortLength = static_cast<int>(state.range(0));
    const std::string shortChain = ChainDocument(shortLength);
    const std::string longChain = ChainDocument(shortLength * 10);
    NullEngine engine;
    CheckTime fastestShort{HUGE_VAL, HUGE_VAL};
    CheckTime fastestLong{HUGE_VAL, HUGE_VAL};
    for (auto _ : state) {
        const CheckTime s = Check(shortChain);
        const CheckTime l = Check(longChain);
        if (s.load < 0.0 || l.load < 0.0) {
            SkipBenchmark(state, ExitFailed, "the chain's document was rejected");
            return;
        }
        if (s.Total() < fastestShort.Total())
            fastestShort = s;
        if (l.Total() < fastestLong.Total())
            fastestLong = l;
    }
    state.counters["short_ms"] = fastestShort.Total() * 1000.0;
    state.counters["long_ms"] = fastestLong.Total() * 1000.0;
    state.counters["x_tenfold"] = fastestLong.Total() / fastestShort.Total();
    // Which half grows: loading the stubs, or building the pass's shaders.
    state.counters["load_x"] = fastestLong.load / fastestShort.load;
    state.counters["evaluate_x"] = fastestLong.evaluate / fastestShort.evaluate;
}
BENCHMARK(BM_CheckStubChain)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
