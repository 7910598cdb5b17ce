#include "shaders/StubAnalyzer.h"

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
        if (*p == '\n' || (*p == '\r' && p[1] != '\n'))
            ++breaks;
    }
    return breaks;
}

// A GLSL identifier: the builder writes the name into declarations as it is,
// so anything else (a brace, a quote) gives text that cannot compile.
bool IsIdentifier(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

}  // namespace

std::unique_ptr<StubMetadata> StubAnalyzer::FromText(const char* text) {
    if (text == nullptr)
        text = "";
    StubAnalyzer analyzer;
    analyzer.body.reserve(std::strlen(text));
    {
        std::vector<SourceLine> lines = Shaders::SplitLines(text);
        const char* counted = text;
        std::int32_t physicalLine = 1;
        for (const SourceLine& l : lines) {
            analyzer.line = l.number;
            if (l.tokens.front().kind == Shaders::TokenColon) {
                analyzer.AnalyzeMetadataLine(l);
            } else {
                physicalLine += CountLineBreaks(counted, l.text.start);
                counted = l.text.start;
                analyzer.body.append(l.text.start, static_cast<std::size_t>(l.text.length));
                analyzer.body.push_back('\n');
                analyzer.bodyLines.push_back(physicalLine);
            }
        }
    }

    if (!analyzer.name) {
        Log(ShadersMessages::StubHasNoName);
        Log(ShadersMessages::StubSource, text);
        return nullptr;
    }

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

void StubAnalyzer::AnalyzeMetadataLine(const SourceLine& l) {
    if (l.tokens.size() <= 1) {
        Log(ShadersMessages::EmptyMetadataLine, line);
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
        Log(ShadersMessages::UnknownMetadataType, line, l.tokens[1].Text().c_str());
        break;
    }
}

void StubAnalyzer::AnalyzeName(const SourceLine& l) {
    if (l.tokens.size() == 3 && l.tokens[2].kind == Shaders::TokenQuoted) {
        name = l.tokens[2].Text();
        return;
    }
    Log(ShadersMessages::NameSyntax, line);
}

void StubAnalyzer::AnalyzeReturns(const SourceLine& l) {
    if (l.tokens.size() == 3) {
        returnType = TokenToType(l.tokens[2]);
        return;
    }
    Log(ShadersMessages::ReturnsSyntax, line);
}

void StubAnalyzer::AnalyzeParam(const SourceLine& l) {
    if (l.tokens.size() <= 3) {
        Log(ShadersMessages::ParamSyntax, line);
        return;
    }
    std::int32_t type = TokenToType(l.tokens[2]);
    if (!CheckName(l.tokens[3]))
        return;
    parameters.push_back({type, l.tokens[3].Text()});
}

void StubAnalyzer::AnalyzeVariable(const SourceLine& l, std::vector<StubVariable>& list) {
    if (l.tokens.size() <= 3) {
        Log(ShadersMessages::VariableSyntax, line);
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
    Log(ShadersMessages::NotAName, line, Printable(text).c_str());
    return false;
}

void StubAnalyzer::AnalyzeGlobal(const SourceLine& l) {
    if (l.tokens.size() <= 3) {
        Log(ShadersMessages::GlobalSyntax, line);
        return;
    }
    const Token& nameToken = l.tokens[3];
    std::int32_t index = Shaders::LookupName(Shaders::GlobalUniforms, nameToken.start, nameToken.length);
    if (index == -1) {
        Log(ShadersMessages::UnknownGlobalUniform, line, nameToken.Text().c_str());
        return;
    }
    std::int32_t type = TokenToType(l.tokens[2]);
    std::string globalName = nameToken.Text();
    if (type != Shaders::GlobalUniformTypes[index]) {
        Log(ShadersMessages::GlobalUniformType, line, globalName.c_str());
        return;
    }
    globals.push_back({type, std::move(globalName), index});
}

std::int32_t StubAnalyzer::TokenToType(const Token& token) {
    switch (token.kind) {
    case Shaders::TokenFloat:
        return StubTypeFloat;
    case Shaders::TokenVec2:
        return StubTypeVec2;
    case Shaders::TokenVec3:
        return StubTypeVec3;
    case Shaders::TokenVec4:
        return StubTypeVec4;
    case Shaders::TokenMat4:
        return StubTypeMat4;
    case Shaders::TokenSampler2D:
        return StubTypeTexture;
    case Shaders::TokenVoid:
        return StubTypeVoid;
    default:
        Log(ShadersMessages::UnknownType, line, token.Text().c_str());
        return StubTypeVoid;
    }
}
