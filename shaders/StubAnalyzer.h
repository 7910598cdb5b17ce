#pragma once
// Reads a stub's source once: checks its metadata lines (":name", ":returns",
// ":param", ":input", ":output", ":global") and collects them with the GLSL
// body into a StubMetadata.
//
// What this does NOT do: keep state between calls, reject duplicate names
// among parameters, inputs, outputs or globals, check parameter types that
// get no slot (mat4, void), or look inside the GLSL body; the GLSL compiler
// judges the body when the shader is compiled.

#include "base/Message.h"
#include "base/TextPlace.h"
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
    // problem is logged; a null text counts as empty. With the text's origin,
    // each problem is also given, once the analysis is done, as the line an
    // editor jumps to: the metadata line's place in that file and the
    // stub's name ('stub "ripple": Wrong type 'Float'').
    static std::unique_ptr<StubMetadata> FromText(const char* text, const TextOrigin* origin = nullptr);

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
    TypeCode TokenToType(const Shaders::Token& token);

    // Logs the message (its "line %d" filled with the current line) and keeps
    // it for the editor's line, placed at the token (null: the line's start).
    template <class... Args>
    void Report(const Shaders::Token* at, MessageFor<std::int32_t, std::type_identity_t<Args>...> message,
                Args... args);
    void GivePlaces(const std::string& stubName) const;

    struct Problem {
        TextPlace place;   // in the stub's text
        std::string text;  // the message without its prefix and "line N: "
    };

    std::int32_t line = -1;  // of the line being analysed
    const TextOrigin* origin = nullptr;
    const Shaders::SourceLine* current = nullptr;  // the line being analysed
    std::int32_t physicalLine = 1;                 // its line in the text, every line break counted
    std::vector<Problem> problems;
    std::optional<std::string> name;
    TypeCode returnType = ValueTypes::Void;
    std::string body;
    std::vector<std::int32_t> bodyLines;  // line in the stub's text of each body line
    std::vector<StubVariable> parameters;
    std::vector<StubGlobal> globals;
    std::vector<StubVariable> inputs;
    std::vector<StubVariable> outputs;
};
