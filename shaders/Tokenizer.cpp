/*
 * Splits stub text into lines of tokens that point into the text and never copy it. SplitLines
 * walks the text, skips blanks, counts line breaks and calls GetNextToken at each token start.
 * GetNextToken sends a quote to GetNextQuote, takes a colon or the "//!" marker as they are, reads
 * a plain word up to a delimiter and classifies it through WordKind, and otherwise reads a comment
 * or a one-byte punctuation token. WordKind asks the KeywordFilter first and searches the Keywords
 * table with LookupName only when the filter lets the word through. Token::Text turns a token back
 * into a string, dropping the quotes of a quoted one.
 */
#include "shaders/Tokenizer.h"

#include "base/ValueTypes.h"
#include "shaders/ShadersMessages.h"

#include <algorithm>
#include <cstring>

namespace Shaders {

using ValueTypes::GlslName;

// The {"", -1} sentinel is where LookupName and KeywordFilter stop. Type names come from GlslName,
// so they are spelled as the value types spell them. LookupName returns the first entry that
// matches, so for a duplicate text the earlier entry wins.
const NameTableEntry Keywords[] = {
    {"//!", TokenMarker},
    {";", TokenSemicolon},
    {":", TokenColon},
    {"=", TokenEquals},
    {GlslName(ValueTypes::Float), TokenFloat},
    {GlslName(ValueTypes::Vec2), TokenVec2},
    {GlslName(ValueTypes::Vec3), TokenVec3},
    {GlslName(ValueTypes::Vec4), TokenVec4},
    {GlslName(ValueTypes::Mat4), TokenMat4},
    {GlslName(ValueTypes::Texture), TokenSampler2D},
    {GlslName(ValueTypes::Void), TokenVoid},
    {"name", TokenName},
    {"returns", TokenReturns},
    {"input", TokenInput},
    {"output", TokenOutput},
    {"param", TokenParam},
    {"global", TokenGlobal},
    {"", -1},
};

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// These bytes end a plain word. A colon is not among them, so it only becomes its own token when a
// token starts with it.
bool IsDelimiter(char c) {
    return c == '/' || c == ';' || c == '=' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == 0;
}

// A quoted token is closed when its last byte is a quote that is not the
// second half of an escape pair: the backslashes right before it pair up.
bool IsClosedQuote(const char* start, std::int32_t length) {
    // Length 1 is only an opening quote, so at least two bytes are needed for a closing one.
    if (length < 2 || start[length - 1] != '"')
        return false;
    std::int32_t backslashes = 0;
    // The walk stops at index 1, so the opening quote is never counted. Example: `"a\"` (4 bytes)
    // has one backslash, which is odd, so it is open; `"a\\"` (5 bytes) has two, so it is closed.
    for (std::int32_t i = length - 2; i >= 1 && start[i] == '\\'; --i)
        ++backslashes;
    return backslashes % 2 == 0;
}

// Most words of a stub are GLSL and no keyword: those whose first byte and
// length together rule out every keyword skip the table search.
struct KeywordFilter {
    // One entry per byte value, so any first byte indexes it directly.
    std::uint32_t lengthsByFirstByte[256] = {};  // bit n: a keyword of n bytes starts with this byte

    KeywordFilter() {
        for (const NameTableEntry* e = Keywords; e->value != -1; ++e) {
            const std::size_t length = std::strlen(e->text);
            // A keyword of 32 or more bytes gets no bit, since the shift would leave the 32-bit
            // word; MayMatch turns such lengths away as well.
            if (length < 32)
                lengthsByFirstByte[static_cast<unsigned char>(e->text[0])] |= std::uint32_t{1} << length;
        }
    }
    // Example: "param" sets bit 5 for 'p'. A five-byte word starting with 'p' goes on to the table
    // search; a 'p' word of another length skips it unless some other 'p' keyword has that length.
    bool MayMatch(const char* text, std::int32_t length) const {
        return length > 0 && length < 32 &&
               (lengthsByFirstByte[static_cast<unsigned char>(text[0])] >> length & 1) != 0;
    }
};

TokenKind WordKind(const char* text, std::int32_t length) {
    // A function-local static is built once, on the first call.
    static const KeywordFilter filter;
    if (!filter.MayMatch(text, length))
        return TokenWord;
    std::int32_t kind = LookupName(Keywords, text, length);
    // The filter only rules words out. A word that passes, such as "paras", still needs the exact
    // search and ends up as TokenWord.
    return kind == -1 ? TokenWord : kind;
}

}  // namespace

std::string Token::Text() const {
    // A default Token has a null start, and it gives an empty string.
    if (start == nullptr || length <= 0)
        return {};
    if (kind != TokenQuoted)
        return std::string(start, static_cast<std::size_t>(length));
    // `"ab"` (4 bytes, closed) gives 2 inner bytes, "ab". The unfinished `"ab` (3 bytes) also
    // gives "ab". A lone `"` gives an empty string.
    std::int32_t inner = IsClosedQuote(start, length) ? length - 2 : length - 1;
    return std::string(start + 1, static_cast<std::size_t>(inner));
}

std::int32_t LookupName(NameTable table, const char* text, std::int32_t length) {
    for (const NameTableEntry* e = table; e->value != -1; ++e) {
        std::int32_t i = 0;
        // Entries are compared byte by byte up to a mismatch or the entry's NUL, so the text needs
        // no terminator of its own.
        while (i < length && e->text[i] != 0 && e->text[i] == text[i])
            ++i;
        // Both sides must end together, so prefixes never match. "nam" fails because "name" goes
        // on; "names" fails because the scan stops at 4 of 5.
        if (i == length && e->text[i] == 0)
            return e->value;
    }
    return -1;
}

Token GetNextQuote(const char* position, std::int32_t line) {
    const char* p = position + 1;
    for (;;) {
        // Scanning starts after the opening quote and stops at a quote, a backslash, a line break
        // or the NUL.
        while (*p != '"' && *p != '\\' && *p != 0 && !IsLineBreak(*p))
            ++p;
        // A backslash skips the byte after it, so an escaped quote does not end the string.
        // Example: `"a\"b"` skips `\"` and closes at the last quote, giving 6 bytes. A backslash
        // before a line break or the NUL ends the scan, and the quote is then unfinished.
        if (*p == '\\' && p[1] != 0 && !IsLineBreak(p[1])) {
            p += 2;
            continue;
        }
        break;
    }
    // An unfinished quote stops before the line break, so a quoted token never crosses lines.
    if (*p == '"')
        ++p;
    else
        Log(ShadersMessages::UnfinishedQuote, line);
    return Token{TokenQuoted, position, static_cast<std::int32_t>(p - position)};
}

Token GetNextToken(const char* position, std::int32_t line) {
    const char* p = position;
    // Quote, colon and marker are tested before the word scan. The marker begins with '/', which
    // is a delimiter, and the colon is not one, so the word scan would mishandle both.
    if (*p == '"')
        return GetNextQuote(position, line);
    if (*p == ':')
        return Token{TokenColon, position, 1};
    if (p[0] == '/' && p[1] == '/' && p[2] == '!')
        return Token{TokenMarker, position, 3};

    while (!IsDelimiter(*p))
        ++p;
    if (p != position) {
        auto length = static_cast<std::int32_t>(p - position);
        return Token{WordKind(position, length), position, length};
    }

    // A comment runs to the end of the line, the "//" included and the line break excluded.
    if (p[0] == '/' && p[1] == '/') {
        p += 2;
        while (*p != 0 && !IsLineBreak(*p))
            ++p;
        return Token{TokenComment, position, static_cast<std::int32_t>(p - position)};
    }
    // SplitLines stops at the NUL before it could get here. A direct caller gets an empty word,
    // which makes no progress.
    if (*p == 0)
        return Token{TokenWord, position, 0};
    // "/", ";" and "=" by contract; a blank or line break handed in by a
    // careless caller still makes progress as a one-byte word.
    std::int32_t kind = LookupName(Keywords, position, 1);
    // ";" and "=" match their table entries. A lone '/' matches nothing, because "//!" goes on
    // past one byte, so it becomes a one-byte TokenWord.
    return Token{kind == -1 ? TokenWord : kind, position, 1};
}

std::vector<SourceLine> SplitLines(const char* text) {
    std::vector<SourceLine> lines;
    if (text == nullptr)
        return lines;

    // Only carriage returns advance the count, so a "\r\n" pair counts once: in "a\r\nb" the line
    // "b" is number 2.
    std::int32_t number = 1;
    bool open = false;
    SourceLine current;
    const char* p = text;
    for (;;) {
        // lineStart is taken before the blanks, so a line's text span keeps its indentation. It is
        // used only when this token opens a line.
        const char* lineStart = p;
        while (IsBlank(*p))
            ++p;
        if (*p == 0)
            break;
        if (IsLineBreak(*p)) {
            const char* run = p;
            std::int32_t carriageReturns = 0;
            for (; IsLineBreak(*p); ++p)
                if (*p == '\r')
                    ++carriageReturns;
            // The line ends at the first byte of the break run, so its span has trailing blanks
            // but no break.
            if (open) {
                current.text.length = static_cast<std::int32_t>(run - current.text.start);
                lines.push_back(std::move(current));
                current = SourceLine();
                open = false;
            }
            number += carriageReturns;
            continue;
        }
        // A line opens only at its first token, so lines that are empty or hold only blanks are
        // never emitted.
        if (!open) {
            current.number = number;
            current.text = Token{TokenWord, lineStart, 0};
            current.tokens.reserve(8);  // a typical line's worth, to spare regrowth
            open = true;
        }
        // Here p is never a blank, a line break or the NUL, as GetNextToken requires. Each token
        // found there has at least one byte, so the loop always advances.
        Token token = GetNextToken(p, number);
        current.tokens.push_back(token);
        p += token.length;
    }
    // This closes a last line that has no trailing break; its span runs up to the NUL.
    if (open) {
        current.text.length = static_cast<std::int32_t>(p - current.text.start);
        lines.push_back(std::move(current));
    }
    return lines;
}

}  // namespace Shaders
