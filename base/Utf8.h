#pragma once
// UTF-8 helpers shared by path conversion, log text and the log listener.
//
// Paths are bytes on Linux, while the engine holds paths as wide text (16-bit
// code units). WidenPath and NarrowPath convert between the two without loss:
// bytes that are not UTF-8 travel as the lone low surrogates U+DC80..U+DCFF
// (one per byte), which no valid UTF-16 text holds on its own.

#include <string>
#include <string_view>

// c must be a Unicode scalar value (not a surrogate, at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

// The length of the well-formed UTF-8 sequence at the start of text (1 to 4),
// or 0 when text does not start with one (an empty text included).
int Utf8SequenceLength(std::string_view text);

// The offset of the first byte that is not part of well-formed UTF-8, or
// std::string_view::npos when the whole text is UTF-8.
std::size_t FindInvalidUtf8(std::string_view text);

// Bytes to wide text: UTF-8 as UTF-16 code units, any other byte as
// U+DC00 + byte.
std::wstring WidenPath(std::string_view bytes);

// The inverse of WidenPath. A code point in one 32-bit element is accepted
// too. False (out cleared) when an element has no byte form: an unpaired
// surrogate outside U+DC80..U+DCFF, or a value beyond U+10FFFF.
bool NarrowPath(const wchar_t* path, std::string& out);

// directory + "/" + name, with name's bytes as WidenPath holds them; a name
// starting with '/' stands on its own. Unlike std::filesystem::path's wide
// conversions, nothing here depends on the locale (in the "C" locale those
// throw on any name outside ASCII).
std::wstring JoinPath(std::wstring_view directory, std::string_view name);

// Text for a log message that quotes it whole on one line: each control
// byte (below 0x20, and 0x7F) and the backslash are written as escapes
// ("\x00", "\x1B", "\\"). Other bytes are kept as they are; the log listener
// escapes those that are not UTF-8.
std::string Printable(std::string_view text);

// At most maxBytes of text, cut where a UTF-8 sequence ends (or anywhere,
// where the text is not UTF-8) and marked with "..." when cut: for names
// from outside input shown in tables, pictures and logs, whose length is not
// theirs to choose.
std::string Shortened(std::string_view text, std::size_t maxBytes);

// A wide path as text for a log message: its byte form, escaped as Printable
// does, with "\u" and four or more hex digits in place of an element that
// has no byte form.
std::string PrintablePath(const wchar_t* path);
