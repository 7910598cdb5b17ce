/*
 * Tests StubAnalyzer::FromText, which turns stub text into a StubMetadata record holding a name,
 * return type, parameters, inputs, outputs, globals and the body source. Metadata lines start with
 * a colon, and every other non-blank line goes to the body. Each test wraps the call in a
 * LogCapture so it can check both the record and the exact messages. A text without a valid name
 * line yields null after logging StubHasNoName and then the source. Other faulty metadata lines
 * log an error but parsing goes on, and some still add a record with a fallback type. VarsOf
 * flattens a variable list into (type, name) pairs so a whole list compares in one expectation.
 */
#include "shaders/StubAnalyzer.h"

#include "LogCapture.h"
#include "shaders/ShadersMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Vars = std::vector<std::pair<int, std::string>>;

Vars VarsOf(const std::vector<StubVariable>& list) {
    Vars out;
    for (const auto& v : list)
        out.emplace_back(v.type, v.name);
    return out;
}

}  // namespace

TEST(StubAnalyzer, RippleExample) {
    const char* text = ":name \"ripple\"\r\n"
                       ":returns vec4\r\n"
                       ":param sampler2D image\r\n"
                       ":param vec2 uv\r\n"
                       ":param float strength   // 0..1\r\n"
                       ":input vec2 vTexCoord\r\n"
                       ":output vec4 fragColor\r\n"
                       ":global float gTime\r\n"
                       "SHADER {\r\n"
                       "  vec2 d = uv + strength * vec2(sin(gTime), cos(gTime));\r\n"
                       "  return texture(image, d);\r\n"
                       "}\r\n";
    LogCapture log;
    auto m = StubAnalyzer::FromText(text);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(m->name, "ripple");
    EXPECT_EQ(m->returnType, 3);
    // The trailing // comment after strength logs nothing for :param, whereas ":returns vec4 // x"
    // in MetadataMessages logs ReturnsSyntax.
    EXPECT_EQ(VarsOf(m->parameters), (Vars{{7, "image"}, {1, "uv"}, {0, "strength"}}));
    ASSERT_EQ(m->globals.size(), 1u);
    EXPECT_EQ(m->globals[0].type, 0);
    EXPECT_EQ(m->globals[0].name, "gTime");
    EXPECT_EQ(m->globals[0].index, 0);
    EXPECT_EQ(VarsOf(m->inputs), (Vars{{1, "vTexCoord"}}));
    EXPECT_EQ(VarsOf(m->outputs), (Vars{{3, "fragColor"}}));
    // Metadata lines are stripped from the body, and each kept body line ends in a single \n, so
    // the CRLF input comes back with LF endings only.
    EXPECT_EQ(m->source, "SHADER {\n"
                         "  vec2 d = uv + strength * vec2(sin(gTime), cos(gTime));\n"
                         "  return texture(image, d);\n"
                         "}\n");
    // Parameter records keep declaration order in address order.
    EXPECT_LT(&m->parameters[0], &m->parameters[1]);
    EXPECT_LT(&m->parameters[1], &m->parameters[2]);
}

TEST(StubAnalyzer, NamelessStubLogsErrorThenSource) {
    // The cases are: no metadata at all, an unquoted name (NameSyntax, so no name is set), a
    // quoted name followed by a comment, and the empty text.
    const std::vector<const char*> texts = {
        "SHADER { return 1.0; }",
        ":name ripple\r\nbody",
        ":name \"a\" // note\r\nbody",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_EQ(StubAnalyzer::FromText(text), nullptr);
        // Earlier lines may hold other errors such as NameSyntax, so only the last two lines are
        // pinned; this guard keeps the size() - 2 index valid.
        ASSERT_GE(log.Lines().size(), 2u);
        auto lines = log.LevelsAndTexts();
        EXPECT_EQ(lines[lines.size() - 2], LeveledLine(ShadersMessages::StubHasNoName));
        EXPECT_EQ(lines.back(), LeveledLine(ShadersMessages::StubSource, text));
    }
    LogCapture log;
    // A null text logs exactly one error-level line rather than the pair checked above.
    EXPECT_EQ(StubAnalyzer::FromText(nullptr), nullptr);
    EXPECT_EQ(log.Count(LogError), 1);
}

TEST(StubAnalyzer, MetadataMessages) {
    struct Case {
        const char* line;  // appears as line 2 of a named stub
        std::vector<std::string> messages;
    };
    // Leading blanks before the colon still mark metadata, and the first token after it is taken
    // as the metadata type, with quotes stripped as for "q". In the last case an unknown type
    // makes the global's type mismatch gTime's entry as well, so two messages are logged.
    const std::vector<Case> cases = {
        {":name ripple", {LeveledLine(ShadersMessages::NameSyntax, 2)}},
        {":name \"a\" // note", {LeveledLine(ShadersMessages::NameSyntax, 2)}},
        {":", {LeveledLine(ShadersMessages::EmptyMetadataLine, 2)}},
        {"  :   ", {LeveledLine(ShadersMessages::EmptyMetadataLine, 2)}},
        {":section x", {LeveledLine(ShadersMessages::UnknownMetadataType, 2, "section")}},
        {":foo", {LeveledLine(ShadersMessages::UnknownMetadataType, 2, "foo")}},
        {":\"q\" x", {LeveledLine(ShadersMessages::UnknownMetadataType, 2, "q")}},
        {"  : b ? c : d;", {LeveledLine(ShadersMessages::UnknownMetadataType, 2, "b")}},
        {":returns", {LeveledLine(ShadersMessages::ReturnsSyntax, 2)}},
        {":returns vec4 // x", {LeveledLine(ShadersMessages::ReturnsSyntax, 2)}},
        {":returns Vec4", {LeveledLine(ShadersMessages::UnknownType, 2, "Vec4")}},
        {":param float", {LeveledLine(ShadersMessages::ParamSyntax, 2)}},
        {":param Float x", {LeveledLine(ShadersMessages::UnknownType, 2, "Float")}},
        {":input vec2", {LeveledLine(ShadersMessages::VariableSyntax, 2)}},
        {":param float {", {LeveledLine(ShadersMessages::NotAName, 2, "{")}},
        {":input vec2 2uv", {LeveledLine(ShadersMessages::NotAName, 2, "2uv")}},
        {":output vec4", {LeveledLine(ShadersMessages::VariableSyntax, 2)}},
        {":global float", {LeveledLine(ShadersMessages::GlobalSyntax, 2)}},
        {":global vec2 gTime", {LeveledLine(ShadersMessages::GlobalUniformType, 2, "gTime")}},
        {":global float gtime", {LeveledLine(ShadersMessages::UnknownGlobalUniform, 2, "gtime")}},
        {":global float \"gTime\"", {LeveledLine(ShadersMessages::UnknownGlobalUniform, 2, "gTime")}},
        {":global Float gTime",
         {LeveledLine(ShadersMessages::UnknownType, 2, "Float"),
          LeveledLine(ShadersMessages::GlobalUniformType, 2, "gTime")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The valid name line makes every case produce a record, and with CRLF endings the faulty
        // line is numbered 2, which each expected message carries.
        std::string text = std::string(":name \"s\"\r\n") + c.line + "\r\nbody\r\n";
        LogCapture log;
        auto m = StubAnalyzer::FromText(text.c_str());
        EXPECT_EQ(log.LevelsAndTexts(), c.messages);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->source, "body\n");  // the metadata line never reaches the body
        // Wrong type, wrong case and a quoted name all fail to match the globals table, so no case
        // adds a global.
        EXPECT_TRUE(m->globals.empty());
    }
}

TEST(StubAnalyzer, WhatFaultyLinesStillContribute) {
    LogCapture log;
    auto m = StubAnalyzer::FromText(":name \"first\"\r\n"
                                    ":returns vec4\r\n"
                                    ":returns Vec4\r\n"
                                    ":param Float x\r\n"
                                    ":input bogus vIn extra tokens\r\n"
                                    ":output vec4 \"quoted\" // comment\r\n"
                                    ":global float gTime // comment\r\n"
                                    ":name \"\"\r\n");
    ASSERT_NE(m, nullptr);
    // Counts all error lines produced by the faulty lines together; the record below shows what
    // those lines still set.
    EXPECT_EQ(log.Count(LogError), 3);
    EXPECT_EQ(m->name, "");  // a later name line replaces an earlier one, and empty is valid
    // The later ":returns Vec4" replaces the earlier vec4 with code 18, the code that unknown
    // types receive in this test.
    EXPECT_EQ(m->returnType, 18);
    // Float and bogus both fall back to 18, and extra tokens after vIn do not stop the input from
    // being added.
    EXPECT_EQ(VarsOf(m->parameters), (Vars{{18, "x"}}));
    EXPECT_EQ(VarsOf(m->inputs), (Vars{{18, "vIn"}}));
    // A quoted name is accepted for :output and the trailing comment is ignored.
    EXPECT_EQ(VarsOf(m->outputs), (Vars{{3, "quoted"}}));
    ASSERT_EQ(m->globals.size(), 1u);
    EXPECT_EQ(m->globals[0].name, "gTime");
    // Every line is metadata, so no body remains.
    EXPECT_EQ(m->source, "");
}

TEST(StubAnalyzer, TypesAndGlobalsTable) {
    LogCapture log;
    auto m = StubAnalyzer::FromText(
        ":name \"t\"\n"
        ":param float a\n:param vec2 b\n:param vec3 c\n:param vec4 d\n"
        ":param mat4 e\n:param sampler2D f\n:param void g\n"
        ":returns mat4\n"
        ":global float gTime\n:global mat4 gView\n:global mat4 gProjection\n:global mat4 gTransformation\n"
        ":global vec2 gNoiseMapSize\n:global vec2 gNoiseMapSizeRecip\n:global vec2 gRenderTargetSize\n"
        ":global vec2 gRenderTargetSizeRecip\n:global vec2 gViewportSize\n:global vec2 gPixelSize\n"
        ":global vec4 gDiffuseColor\n:global vec4 gAmbientColor\n:global float gDepthBias\n");
    ASSERT_NE(m, nullptr);
    // LF-only endings parse without any message.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(m->returnType, 5);
    // The codes are not contiguous: vec4 is 3, mat4 is 5, sampler2D is 7, and void gets 18 like
    // unknown types.
    EXPECT_EQ(VarsOf(m->parameters), (Vars{{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {5, "e"}, {7, "f"}, {18, "g"}}));
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "gTime"},
        {5, "gView"},
        {5, "gProjection"},
        {5, "gTransformation"},
        {1, "gNoiseMapSize"},
        {1, "gNoiseMapSizeRecip"},
        {1, "gRenderTargetSize"},
        {1, "gRenderTargetSizeRecip"},
        {1, "gViewportSize"},
        {1, "gPixelSize"},
        {3, "gDiffuseColor"},
        {3, "gAmbientColor"},
        {0, "gDepthBias"},
    };
    // The globals are declared in the same order as this list, so each index equals its position
    // in both.
    ASSERT_EQ(m->globals.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m->globals[i].index, static_cast<int>(i));
        EXPECT_EQ(m->globals[i].type, expected[i].first);
        EXPECT_EQ(m->globals[i].name, expected[i].second);
    }
}

TEST(StubAnalyzer, BodyKeepsLinesAndDropsBlankOnes) {
    LogCapture log;
    // A tab before the colon still makes the first line metadata.
    auto m = StubAnalyzer::FromText("\t:name \"b\"\r\n"
                                    "//! marker line\r\n"
                                    "\r\n"
                                    "   \t\r\n"
                                    "  // comment line\r\n"
                                    "\tx = a ? b\r\n"
                                    "      : c;\r\n"
                                    "last");
    ASSERT_NE(m, nullptr);
    // Empty and whitespace-only lines are dropped, comment and //! lines keep their indentation,
    // and the unterminated last line gets a \n; the ": c;" line is missing because it was read as
    // metadata.
    EXPECT_EQ(m->source, "//! marker line\n  // comment line\n\tx = a ? b\nlast\n");
    // The continuation line that starts with a colon is taken for metadata.
    EXPECT_EQ(log.LevelsAndTexts(),
              std::vector<std::string>{LeveledLine(ShadersMessages::UnknownMetadataType, 7, "c")});
}

TEST(StubAnalyzer, LineFeedOnlyTextReportsLineOne) {
    LogCapture log;
    auto m = StubAnalyzer::FromText(":name \"s\"\nbody\n\n:foo\n:param float\n");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(log.LevelsAndTexts(),
              (std::vector<std::string>{LeveledLine(ShadersMessages::UnknownMetadataType, 1, "foo"),
                                        LeveledLine(ShadersMessages::ParamSyntax, 1)}));
}

// Duplicates are not the analyzer's business: both records are kept, in order.
TEST(StubAnalyzer, DuplicateNamesAreKept) {
    LogCapture log;
    auto m = StubAnalyzer::FromText(
        ":name \"d\"\n:param float a\n:param vec3 a\n:global float gTime\n:global float gTime\n");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    // The second a keeps its own vec3 code 2 rather than merging with the first.
    EXPECT_EQ(VarsOf(m->parameters), (Vars{{0, "a"}, {2, "a"}}));
    EXPECT_EQ(m->globals.size(), 2u);
}
