#pragma once
// Reads a stub's source once: checks its metadata lines (":name", ":returns",
// ":param", ":input", ":output", ":global") and collects them with the GLSL
// body into a StubMetadata.
//
// What this does NOT do: keep state between calls, reject duplicate names
// among parameters, inputs, outputs or globals, check parameter types that
// get no slot (mat4, void), or look inside the GLSL body; the GLSL compiler
// judges the body when the shader is compiled.

#include "shaders/StubMetadata.h"
#include "shaders/Tokenizer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class StubAnalyzer {
public:
    // The analysed stub, or null when the text has no valid name line. Every
    // problem is logged; a null text counts as empty.
    static std::unique_ptr<StubMetadata> FromText(const char* text);

private:
    StubAnalyzer() = default;

    void AnalyzeMetadataLine(const Shaders::SourceLine& line);
    void AnalyzeName(const Shaders::SourceLine& line);
    void AnalyzeReturns(const Shaders::SourceLine& line);
    void AnalyzeParam(const Shaders::SourceLine& line);
    void AnalyzeVariable(const Shaders::SourceLine& line, std::vector<StubVariable>& list);
    // False, after an error line, when a parameter, input or output name is
    // not a GLSL identifier.
    bool CheckName(const Shaders::Token& token);
    void AnalyzeGlobal(const Shaders::SourceLine& line);
    std::int32_t TokenToType(const Shaders::Token& token);

    std::int32_t line = -1;  // of the line being analysed
    std::optional<std::string> name;
    std::int32_t returnType = StubTypeVoid;
    std::string body;
    std::vector<std::int32_t> bodyLines;  // line in the stub's text of each body line
    std::vector<StubVariable> parameters;
    std::vector<StubGlobal> globals;
    std::vector<StubVariable> inputs;
    std::vector<StubVariable> outputs;
};
