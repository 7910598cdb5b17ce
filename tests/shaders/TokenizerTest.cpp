/*
 * Tests the shader tokenizer. SplitLines breaks text into SourceLine records, each holding a line
 * number, a span of the original text and its tokens. GetNextQuote reads one quoted token, and
 * LookupName matches a span against the Keywords table. Tokens and spans are pointer and length
 * views into the source text. Metadata keywords get their own kinds, "//!" is a marker, "//"
 * starts a comment running to the line end, and most other runs of text become words. Line numbers
 * advance only on carriage returns, and an unclosed quote logs UnfinishedQuote with its line
 * number.
 */
#include "shaders/Tokenizer.h"

#include "LogCapture.h"
#include "shaders/ShadersMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Shaders;

namespace {

using KindText = std::pair<TokenKind, std::string>;

// For quoted tokens Text() yields the inner text without the quotes, as the cases below expect.
std::vector<KindText> TokensOf(const SourceLine& line) {
    std::vector<KindText> out;
    for (const Token& t : line.tokens)
        out.emplace_back(t.kind, t.Text());
    return out;
}

// The span excludes the line break but keeps leading and trailing blanks.
std::string Span(const SourceLine& line) { return std::string(line.text.start, line.text.length); }

struct LineCase {
    const char* text;
    std::vector<KindText> tokens;
};

}  // namespace

TEST(Tokenizer, TokensOfOneLine) {
    // A single "/" is a word, while "//" takes the rest of the line as one comment. A colon is a
    // token only at the start of a word, so "a:b" stays whole. A quote splits a word even without
    // blanks, and "=" and ";" are tokens of their own. Keywords need an exact whole-word match,
    // and non-ASCII bytes stay inside a word.
    const std::vector<LineCase> cases = {
        {"  vec4 x;", {{TokenVec4, "vec4"}, {TokenWord, "x"}, {TokenSemicolon, ";"}}},
        {"x=1", {{TokenWord, "x"}, {TokenEquals, "="}, {TokenWord, "1"}}},
        {"a/b", {{TokenWord, "a"}, {TokenWord, "/"}, {TokenWord, "b"}}},
        {"a//b", {{TokenWord, "a"}, {TokenComment, "//b"}}},
        {"//! note", {{TokenMarker, "//!"}, {TokenWord, "note"}}},
        {"// note", {{TokenComment, "// note"}}},
        {":name \"my stub\"", {{TokenColon, ":"}, {TokenName, "name"}, {TokenQuoted, "my stub"}}},
        {"Float vec4(1.0,", {{TokenWord, "Float"}, {TokenWord, "vec4(1.0,"}}},
        {"a:b :c", {{TokenWord, "a:b"}, {TokenColon, ":"}, {TokenWord, "c"}}},
        {"\"a\\\"b\"", {{TokenQuoted, "a\\\"b"}}},
        {"x\"y\"z", {{TokenWord, "x"}, {TokenQuoted, "y"}, {TokenWord, "z"}}},
        {"float vec2 vec3 mat4 sampler2D void returns param input output global",
         {{TokenFloat, "float"},
          {TokenVec2, "vec2"},
          {TokenVec3, "vec3"},
          {TokenMat4, "mat4"},
          {TokenSampler2D, "sampler2D"},
          {TokenVoid, "void"},
          {TokenReturns, "returns"},
          {TokenParam, "param"},
          {TokenInput, "input"},
          {TokenOutput, "output"},
          {TokenGlobal, "global"}}},
        // GLSL's own keywords are words to the metadata language.
        {"uniform in out", {{TokenWord, "uniform"}, {TokenWord, "in"}, {TokenWord, "out"}}},
        {"returns returnsx sampler2Dx",
         {{TokenReturns, "returns"}, {TokenWord, "returnsx"}, {TokenWord, "sampler2Dx"}}},
        {"a;;b", {{TokenWord, "a"}, {TokenSemicolon, ";"}, {TokenSemicolon, ";"}, {TokenWord, "b"}}},
        {"\xC3\xA9t\xC3\xA9", {{TokenWord, "\xC3\xA9t\xC3\xA9"}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        auto lines = SplitLines(c.text);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(TokensOf(lines[0]), c.tokens);
        // With no line break in the input, the single line spans all of it.
        EXPECT_EQ(Span(lines[0]), c.text);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(Tokenizer, TokensPointIntoTheSource) {
    const char* text = "  vec4 x;";
    auto lines = SplitLines(text);
    ASSERT_EQ(lines.size(), 1u);
    // "x" starts at offset 7, after the 4-byte vec4 at offset 2 and one blank, and ";" follows
    // directly at 8.
    EXPECT_EQ(lines[0].text.start, text);
    ASSERT_EQ(lines[0].tokens.size(), 3u);
    EXPECT_EQ(lines[0].tokens[0].start, text + 2);
    EXPECT_EQ(lines[0].tokens[0].length, 4);
    EXPECT_EQ(lines[0].tokens[1].start, text + 7);
    EXPECT_EQ(lines[0].tokens[2].start, text + 8);
}

TEST(Tokenizer, LineNumbersCountCarriageReturnsOnly) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, std::string>> lines;  // number, span
    };
    const std::vector<Case> cases = {
        {"", {}},
        {" \t\r\n \n\r\r  ", {}},
        {"a\r\nb\r\n", {{1, "a"}, {2, "b"}}},
        {"a\nb\n", {{1, "a"}, {1, "b"}}},
        {"a\r\rb", {{1, "a"}, {3, "b"}}},
        {"a\rb", {{1, "a"}, {2, "b"}}},
        {"\r\n\r\n  x y  \r\n\r\n\tz", {{3, "  x y  "}, {5, "\tz"}}},
        {"last line  ", {{1, "last line  "}}},
        {"first\r\n  last", {{1, "first"}, {2, "  last"}}},
    };
    for (const Case& c : cases) {
        // Printing through PrintToString makes the CR and LF bytes visible in the failure trace.
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        auto lines = SplitLines(c.text);
        std::vector<std::pair<int, std::string>> got;
        for (const auto& l : lines)
            got.emplace_back(l.number, Span(l));
        EXPECT_EQ(got, c.lines);
    }
}

TEST(Tokenizer, TrailingBlanksYieldNoExtraToken) {
    auto lines = SplitLines("a b   \t");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(TokensOf(lines[0]), (std::vector<KindText>{{TokenWord, "a"}, {TokenWord, "b"}}));
    // A null text yields no lines.
    EXPECT_TRUE(SplitLines(nullptr).empty());
}

TEST(Tokenizer, UnfinishedQuoteLogsAndStopsAtTheLineBreak) {
    LogCapture log;
    auto lines = SplitLines("x\r\"abc\r\nnext");
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogError);
    EXPECT_EQ(log.Lines()[0].text, FormatMessage(ShadersMessages::UnfinishedQuote, 2));
    ASSERT_EQ(lines[1].tokens.size(), 1u);
    EXPECT_EQ(lines[1].tokens[0].kind, TokenQuoted);
    EXPECT_EQ(lines[1].tokens[0].length, 4);
    EXPECT_EQ(Span(lines[1]), "\"abc");
    EXPECT_EQ(lines[2].number, 3);
    EXPECT_EQ(TokensOf(lines[2]), (std::vector<KindText>{{TokenWord, "next"}}));
}

// The text of a quoted token whose closing quote is missing must stay inside
// the token; the shortest case is a lone quote (one byte).
TEST(Tokenizer, UnfinishedQuoteTextStaysWithinItsBytes) {
    struct Case {
        const char* text;
        int length;
        std::string inner;
        int messages;
    };
    // length counts the opening quote and every byte up to and including a closing quote, so a
    // backslash right at the end of the text is left out of both length and inner text.
    const std::vector<Case> cases = {
        {"\"", 1, "", 1},              // lone quote at the end of the text
        {"\"\n", 1, "", 1},            // lone quote at the end of a line
        {"\"abc", 4, "abc", 1},        // no closing quote: everything after the opening one
        {"\"a\\\"\n", 4, "a\\\"", 1},  // the last quote is escaped, so still open
        {"\"a\\", 2, "a", 1},          // backslash right before the end of the text
        {"\"a\\\\\"", 5, "a\\\\", 0},  // an escaped backslash, then a real closing quote
        {"\"\"", 2, "", 0},            // empty but closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        // The second argument is the line number, and it is echoed in the UnfinishedQuote message.
        Token t = GetNextQuote(c.text, 7);
        EXPECT_EQ(t.kind, TokenQuoted);
        EXPECT_EQ(t.length, c.length);
        EXPECT_EQ(t.Text(), c.inner);
        // The inner text must never exceed the token's bytes, even for the one-byte lone quote.
        EXPECT_LE(t.Text().size(), static_cast<size_t>(t.length));
        EXPECT_EQ(log.Count(LogError), c.messages);
        if (c.messages) {
            EXPECT_EQ(log.Lines()[0].text, FormatMessage(ShadersMessages::UnfinishedQuote, 7));
        }
    }
}

TEST(Tokenizer, BackslashBeforeLineBreakEndsTheQuoteBeforeIt) {
    LogCapture log;
    auto lines = SplitLines("\"ab\\\r\nc");
    ASSERT_EQ(lines.size(), 2u);
    // The quote is closed off before the backslash, which becomes a word of its own, and one error
    // is logged.
    EXPECT_EQ(TokensOf(lines[0]), (std::vector<KindText>{{TokenQuoted, "ab"}, {TokenWord, "\\"}}));
    EXPECT_EQ(log.Count(LogError), 1);
}

TEST(Tokenizer, LookupNameMatchesWholeEntriesExactly) {
    const char* text = "vec4 floats Float name";
    // The length must equal the entry's full length exactly, as the prefix and the longer span
    // below show.
    EXPECT_EQ(LookupName(Keywords, text, 4), TokenVec4);
    EXPECT_EQ(LookupName(Keywords, text, 3), -1);      // "vec" is a prefix only
    EXPECT_EQ(LookupName(Keywords, text + 5, 6), -1);  // "floats" is longer than "float"
    EXPECT_EQ(LookupName(Keywords, text + 5, 5), TokenFloat);
    EXPECT_EQ(LookupName(Keywords, text + 12, 5), -1);  // case-sensitive
    EXPECT_EQ(LookupName(Keywords, text + 18, 4), TokenName);
    EXPECT_EQ(LookupName(Keywords, "//!", 3), TokenMarker);
    EXPECT_EQ(LookupName(Keywords, "", 0), -1);  // the terminator's empty text never matches
}
