// Stub analysis and shader generation: both run when a document loads or a
// stub graph changes, never per frame, but a demo part's start-up runs them
// for every pass.

#include "nodes/ValueNode.h"
#include "shaders/ShaderBuilder.h"
#include "shaders/StubAnalyzer.h"
#include "shaders/StubNode.h"
#include "shaders/Tokenizer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A 200-line stub: 30 metadata lines of every form, 170 lines of GLSL body.
std::string MakeStub200() {
    std::string text = ":name \"big stub\"\r\n:returns vec4\r\n";
    const char* types[] = {"float", "vec2", "vec3", "vec4", "sampler2D"};
    for (int i = 0; i < 20; ++i)
        text += ":param " + std::string(types[i % 5]) + " p" + std::to_string(i) + "   // parameter\r\n";
    text += ":global float gTime\r\n:global mat4 gView\r\n:global vec2 gPixelSize\r\n";
    text += ":input vec2 vTexCoord\r\n:input vec3 vNormal\r\n:output vec4 fragColor\r\n";
    text += ":output vec4 fragNormal\r\n:global vec4 gDiffuseColor\r\n";
    text += "SHADER {\r\n";
    for (int i = 0; i < 168; ++i)
        text += "  vec4 t" + std::to_string(i) + " = vec4(p0 * " + std::to_string(i) +
                ".0, sin(gTime), cos(gTime), 1.0); // step\r\n";
    text += "}\r\n";
    return text;
}

void BM_AnalyzeStub200Lines(benchmark::State& state) {
    const std::string text = MakeStub200();
    for (auto _ : state) {
        auto metadata = StubAnalyzer::FromText(text.c_str());
        benchmark::DoNotOptimize(metadata);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_AnalyzeStub200Lines);

void BM_SplitLinesStub200Lines(benchmark::State& state) {
    const std::string text = MakeStub200();
    for (auto _ : state) {
        auto lines = Shaders::SplitLines(text.c_str());
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SplitLinesStub200Lines);

// Twenty stubs: each takes the previous one's result, a value node shared
// by all, its own vec4 default and a texture; every stub reads gTime.
struct Graph20 {
    StaticValueNode<NodeTypes::Float> shared;
    StaticValueNode<NodeTypes::Texture> texture;
    std::vector<std::unique_ptr<StubNode>> stubs;

    Graph20() {
        for (int i = 0; i < 20; ++i) {
            auto stub = std::make_unique<StubNode>();
            std::string text = ":name \"stage " + std::to_string(i) + "\"\n:returns vec4\n";
            text += ":param vec4 previous\n:param float amount\n:param vec4 tint\n:param sampler2D image\n";
            text += ":global float gTime\n:input vec2 vTexCoord\n";
            text += "SHADER {\n  vec4 c = texture(image, vTexCoord) * tint;\n";
            text += "  return mix(previous, c, amount * sin(gTime));\n}\n";
            stub->GetSourceSlot().GetDefault().SetValue(text);
            stub->GetParamSlot("amount")->Connect(&shared);
            stub->GetParamSlot("image")->Connect(&texture);
            if (!stubs.empty())
                stub->GetParamSlot("previous")->Connect(stubs.back().get());
            stubs.push_back(std::move(stub));
        }
    }
    ~Graph20() {
        // Downstream first, so no stub outlives the one it reads.
        while (!stubs.empty())
            stubs.pop_back();
    }
};

void BM_BuildShader20Stubs(benchmark::State& state) {
    Graph20 graph;
    size_t length = 0;
    for (auto _ : state) {
        auto source = ShaderBuilder::FromStub(graph.stubs.back().get(), "fragment");
        length = source->source.size();
        benchmark::DoNotOptimize(source);
    }
    state.counters["text_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_BuildShader20Stubs);

}  // namespace
