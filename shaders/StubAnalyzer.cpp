/*
 * Turns a stub's text into StubMetadata in one pass. FromText splits the text into tokenized
 * lines. It sends each line that starts with a colon to AnalyzeMetadataLine and its per-keyword
 * handlers, and copies every other line into the body, recording where each body line stands in
 * the text. Handlers fill the analyzer's fields and report problems through Report, which logs at
 * once and, when the text has an origin, keeps a placed copy. GivePlaces emits those copies after
 * the pass, once the stub's name is known, and a text without a valid name line yields null.
 */
#include "shaders/StubAnalyzer.h"

#include "base/LogListener.h"
#include "base/Utf8.h"
#include "shaders/GlobalUniforms.h"
#include "shaders/ShadersMessages.h"

#include <cstring>

using Shaders::SourceLine;
using Shaders::Token;

namespace {

// Counts the line breaks from `from` up to `to` (exclusive); a carriage
// return followed by a line feed is one break. The tokenizer's own numbers
// advance only on carriage returns, so they cannot name lines of a text
// written with line feeds.
std::int32_t CountLineBreaks(const char* from, const char* to) {
    std::int32_t breaks = 0;
    for (const char* p = from; p < to; ++p) {
        // Example: "a\r\nb\nc" counts 2, because the carriage return before a line feed is skipped
        // and both line feeds count.
        if (*p == '\n' || (*p == '\r' && p[1] != '\n'))
            ++breaks;
    }
    return breaks;
}

// A GLSL identifier: the builder writes the name into declarations as it is,
// so anything else (a brace, a quote) gives text that cannot compile.
bool IsIdentifier(const std::string& name) {
    // Only ASCII letters, digits and '_' pass, so any byte outside them, including every byte of
    // non-ASCII text, fails.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

}  // namespace

std::unique_ptr<StubMetadata> StubAnalyzer::FromText(const char* text, const TextOrigin* origin) {
    if (text == nullptr)
        text = "";
    StubAnalyzer analyzer;
    analyzer.origin = origin;
    analyzer.body.reserve(std::strlen(text));
    {
        std::vector<SourceLine> lines = Shaders::SplitLines(text);
        const char* counted = text;
        for (const SourceLine& l : lines) {
            analyzer.line = l.number;
            analyzer.current = &l;
            analyzer.physicalLine += CountLineBreaks(counted, l.text.start);
            counted = l.text.start;
            // A line whose first token is a colon is metadata; everything else goes to the body
            // unchecked.
            if (l.tokens.front().kind == Shaders::TokenColon) {
                analyzer.AnalyzeMetadataLine(l);
            } else {
                analyzer.body.append(l.text.start, static_cast<std::size_t>(l.text.length));
                analyzer.body.push_back('\n');
                // bodyLines[k] is the text line of the k-th body line, so with the example above
                // bodyLines[0] is 2. This is what lets a compiler error in the body name the
                // author's line.
                analyzer.bodyLines.push_back(analyzer.physicalLine);
            }
        }
        // The lines are freed at the end of this block. With current null, any later Report only
        // logs and keeps no placed problem.
        analyzer.current = nullptr;
    }

    if (!analyzer.name) {
        Log(ShadersMessages::StubHasNoName);
        Log(ShadersMessages::StubSource, text);
        // Problems kept so far are still given when there is no name, under the bare label "stub",
        // with the missing name added as one more problem at a default place.
        if (origin != nullptr) {
            analyzer.problems.push_back({TextPlace{}, "Shader stub has no name."});
            analyzer.GivePlaces({});
        }
        return nullptr;
    }
    if (origin != nullptr)
        analyzer.GivePlaces(*analyzer.name);

    // The origin field stays null here; StubNode::Reanalyse attaches it.
    auto metadata = std::make_unique<StubMetadata>();
    metadata->name = std::move(*analyzer.name);
    metadata->returnType = analyzer.returnType;
    metadata->source = std::move(analyzer.body);
    metadata->sourceLines = std::move(analyzer.bodyLines);
    // Moving keeps each vector's buffer, so parameter addresses stay in
    // declaration order from here on.
    metadata->parameters = std::move(analyzer.parameters);
    metadata->globals = std::move(analyzer.globals);
    metadata->inputs = std::move(analyzer.inputs);
    metadata->outputs = std::move(analyzer.outputs);
    return metadata;
}

template <class... Args>
void StubAnalyzer::Report(const Token* at, MessageFor<std::int32_t, std::type_identity_t<Args>...> message,
                          Args... args) {
    // line is the tokenizer's own number, so the logged text may name a different line than the
    // placed copy, which uses physicalLine.
    Log(message, line, args...);
    if (origin == nullptr || current == nullptr)
        return;
    // The logged text after its prefix and "line N: ", whose number counts
    // carriage returns only; the editor's line gives the real place instead.
    std::string text = LineToUtf8(FormatMessage(message, line, args...).c_str());
    text.erase(0, MessagePrefix(message.Get()).size());
    if (const std::size_t colon = text.find(": "); text.compare(0, 5, "line ") == 0 && colon != std::string::npos)
        text.erase(0, colon + 2);
    const char* column = at != nullptr ? at->start : current->tokens.front().start;
    // Columns count bytes from the line's start, starting at 1: a token 6 bytes in gets column 7.
    problems.push_back({{physicalLine, static_cast<std::int32_t>(column - current->text.start) + 1}, std::move(text)});
}

void StubAnalyzer::GivePlaces(const std::string& stubName) const {
    // Only the no-name case gets the bare "stub"; a name line with empty quotes still gives `stub
    // ""`.
    const std::string who = stubName.empty() && !name ? "stub" : "stub \"" + Printable(stubName) + "\"";
    for (const Problem& problem : problems)
        LogAtPlace(LogError, origin->Path(), origin->PlaceOf(problem.place.line, problem.place.column),
                   who + ": " + problem.text);
}

void StubAnalyzer::AnalyzeMetadataLine(const SourceLine& l) {
    // tokens[0] is the colon, so a lone colon has no keyword to switch on.
    if (l.tokens.size() <= 1) {
        Report(nullptr, ShadersMessages::EmptyMetadataLine);
        return;
    }
    switch (l.tokens[1].kind) {
    case Shaders::TokenName:
        AnalyzeName(l);
        break;
    case Shaders::TokenReturns:
        AnalyzeReturns(l);
        break;
    case Shaders::TokenInput:
        AnalyzeVariable(l, inputs);
        break;
    case Shaders::TokenOutput:
        AnalyzeVariable(l, outputs);
        break;
    case Shaders::TokenParam:
        AnalyzeParam(l);
        break;
    case Shaders::TokenGlobal:
        AnalyzeGlobal(l);
        break;
    default:
        Report(&l.tokens[1], ShadersMessages::UnknownMetadataType, l.tokens[1].Text().c_str());
        break;
    }
}

void StubAnalyzer::AnalyzeName(const SourceLine& l) {
    // The line must hold exactly the colon, the keyword and one quoted string. A later valid :name
    // line replaces an earlier one.
    if (l.tokens.size() == 3 && l.tokens[2].kind == Shaders::TokenQuoted) {
        name = l.tokens[2].Text();
        return;
    }
    Report(nullptr, ShadersMessages::NameSyntax);
}

void StubAnalyzer::AnalyzeReturns(const SourceLine& l) {
    if (l.tokens.size() == 3) {
        returnType = TokenToType(l.tokens[2]);
        return;
    }
    Report(nullptr, ShadersMessages::ReturnsSyntax);
}

void StubAnalyzer::AnalyzeParam(const SourceLine& l) {
    // Tokens after the name are ignored. An unknown type is reported by TokenToType, but the
    // parameter is still kept, typed Void.
    if (l.tokens.size() <= 3) {
        Report(nullptr, ShadersMessages::ParamSyntax);
        return;
    }
    std::int32_t type = TokenToType(l.tokens[2]);
    if (!CheckName(l.tokens[3]))
        return;
    parameters.push_back({type, l.tokens[3].Text()});
}

void StubAnalyzer::AnalyzeVariable(const SourceLine& l, std::vector<StubVariable>& list) {
    if (l.tokens.size() <= 3) {
        Report(nullptr, ShadersMessages::VariableSyntax);
        return;
    }
    std::int32_t type = TokenToType(l.tokens[2]);
    if (!CheckName(l.tokens[3]))
        return;
    list.push_back({type, l.tokens[3].Text()});
}

bool StubAnalyzer::CheckName(const Token& token) {
    const std::string text = token.Text();
    if (IsIdentifier(text))
        return true;
    Report(&token, ShadersMessages::NotAName, Printable(text).c_str());
    return false;
}

void StubAnalyzer::AnalyzeGlobal(const SourceLine& l) {
    if (l.tokens.size() <= 3) {
        Report(nullptr, ShadersMessages::GlobalSyntax);
        return;
    }
    const Token& nameToken = l.tokens[3];
    // The name is looked up before the type is read, so an unknown name is the only problem
    // reported for the line; -1 means it was not found.
    const std::int32_t index =
        Shaders::FindGlobalUniform(std::string_view(nameToken.start, static_cast<std::size_t>(nameToken.length)));
    if (index == -1) {
        Report(&nameToken, ShadersMessages::UnknownGlobalUniform, nameToken.Text().c_str());
        return;
    }
    std::int32_t type = TokenToType(l.tokens[2]);
    std::string globalName = nameToken.Text();
    // The declared type must equal the table's exactly, which is why StubGlobal::type always
    // equals the global's own type.
    if (type != Shaders::GlobalUniforms[index].type) {
        Report(&l.tokens[2], ShadersMessages::GlobalUniformType, globalName.c_str());
        return;
    }
    globals.push_back({type, std::move(globalName), index});
}

TypeCode StubAnalyzer::TokenToType(const Token& token) {
    switch (token.kind) {
    case Shaders::TokenFloat:
        return ValueTypes::Float;
    case Shaders::TokenVec2:
        return ValueTypes::Vec2;
    case Shaders::TokenVec3:
        return ValueTypes::Vec3;
    case Shaders::TokenVec4:
        return ValueTypes::Vec4;
    case Shaders::TokenMat4:
        return ValueTypes::Mat4;
    case Shaders::TokenSampler2D:
        return ValueTypes::Texture;
    case Shaders::TokenVoid:
        return ValueTypes::Void;
    default:
        // An unknown type token is reported at the token and read as Void, so callers go on with
        // that type.
        Report(&token, ShadersMessages::UnknownType, token.Text().c_str());
        return ValueTypes::Void;
    }
}
