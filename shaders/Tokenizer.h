#pragma once
// Breaks stub source text into lines and tokens. The tokenizer knows the
// metadata language's keywords, punctuation, quoted strings and comments;
// everything else (GLSL included) falls into plain words.
//
// Tokens and line spans point into the source text and never copy it, so the
// text must outlive every token and line taken from it.
//
// What this does NOT do: translate escapes inside quoted strings, let a quoted
// string span two lines, or treat anything as an error other than an
// unfinished quote (any byte sequence tokenizes).

#include <cstdint>
#include <string>
#include <vector>

namespace Shaders {

using TokenKind = std::int32_t;
enum : TokenKind {
    TokenWord = 0,
    TokenComment = 1,
    TokenMarker = 2,
    TokenSemicolon = 3,
    TokenColon = 4,
    TokenEquals = 5,
    TokenQuoted = 6,
    TokenFloat = 7,
    TokenVec2 = 8,
    TokenVec3 = 9,
    TokenVec4 = 10,
    TokenMat4 = 11,
    TokenSampler2D = 12,
    TokenVoid = 13,
    TokenName = 14,
    TokenReturns = 15,
    TokenInput = 24,
    TokenOutput = 25,
    TokenParam = 26,
    TokenGlobal = 27,
};

// A table ends with an entry whose value is -1 (and whose text is empty).
struct NameTableEntry {
    const char* text;
    std::int32_t value;
};
using NameTable = const NameTableEntry*;

extern const NameTableEntry Keywords[];

struct Token {
    TokenKind kind = TokenWord;
    const char* start = nullptr;  // first byte inside the source text
    std::int32_t length = 0;      // bytes covered in the source

    // The token's text; for a quoted string the bytes between the quotes. An
    // unfinished quoted string (no closing quote) gives every byte after its
    // opening quote, so the text never leaves the token's bytes.
    std::string Text() const;
};

struct SourceLine {
    std::int32_t number = 0;    // counted from 1; only carriage returns advance it
    std::vector<Token> tokens;  // in source order
    Token text;                 // the whole physical line, leading blanks included, without its line break
};

// The lines holding at least one token, in source order. A null text gives
// no lines.
std::vector<SourceLine> SplitLines(const char* text);

// Reads the token that begins at position; position must not be a blank, a
// line break or the terminating NUL (at the NUL the token is empty). The
// line number only fills the message of an unfinished quote.
Token GetNextToken(const char* position, std::int32_t line);

// Reads the quoted string whose opening quote is at position.
Token GetNextQuote(const char* position, std::int32_t line);

// The value of the first entry whose text equals the length bytes at text
// exactly (case-sensitive), or -1.
std::int32_t LookupName(NameTable table, const char* text, std::int32_t length);

}  // namespace Shaders
