/*
 * Moves file names between UTF-8 bytes and wide strings without losing any byte. WidenPath decodes
 * valid UTF-8 into UTF-16 units and maps each byte outside a valid sequence to U+DC80..U+DCFF.
 * NarrowPath and PrintablePath turn those back into the raw byte. Utf8SequenceLength is the one
 * validity check behind WidenPath, FindInvalidUtf8 and Shortened. Printable and PrintablePath
 * escape control bytes and backslashes for log lines.
 */
#include "Utf8.h"

#include <cstdio>

namespace {

// Byte b (0x80..0xFF) is carried as 0xDC00 + b, so byte 0xFF becomes U+DCFF. Valid UTF-8 never
// decodes to a surrogate, so escaped bytes cannot collide with real characters.
constexpr char32_t EscapedByteBase = 0xDC00;  // + byte 0x80..0xFF

void AppendEscape(std::string& out, const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

// The code point of one wide element, joined with the next when the two form
// a surrogate pair (then *used is 2). Unpaired surrogates come back as such.
char32_t ReadWide(const wchar_t* p, int* used) {
    const char32_t c = static_cast<char32_t>(p[0]);
    *used = 1;
    if (c >= 0xD800 && c < 0xDC00) {
        // p[1] is read only after a high surrogate; at the end of the string it is the terminator,
        // which is not a low surrogate.
        const char32_t low = static_cast<char32_t>(p[1]);
        if (low >= 0xDC00 && low < 0xE000) {
            *used = 2;
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return c;
}

}  // namespace

// Encodes without checking: the callers keep surrogates and values past U+10FFFF away from it. For
// example, U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Returns the byte count of the valid sequence that starts text, or 0 when it is invalid or cut
// short. C0, C1 and F5..FF are never leads, and E0 80 80 (overlong) or ED A0 80 (a surrogate) fail
// the second-byte range.
int Utf8SequenceLength(std::string_view text) {
    if (text.empty())
        return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = b(0);
    if (lead < 0x80)
        return 1;
    // The ranges of the second byte rule out overlong forms, surrogates and
    // values beyond U+10FFFF.
    int length = 0;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < static_cast<std::size_t>(length) || b(1) < low || b(1) > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if ((b(static_cast<std::size_t>(i)) & 0xC0) != 0x80)
            return 0;
    return length;
}

// Returns the offset of the first byte that does not start a valid sequence, or npos when every
// byte belongs to one.
std::size_t FindInvalidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Stub sources are mostly ASCII: skip runs of it cheaply.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const int length = Utf8SequenceLength(text.substr(i));
        if (length == 0)
            return i;
        i += static_cast<std::size_t>(length);
    }
    return std::string_view::npos;
}

std::wstring WidenPath(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const int length = Utf8SequenceLength(bytes.substr(i));
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (length == 0) {
            out.push_back(static_cast<wchar_t>(EscapedByteBase + lead));
            ++i;
            continue;
        }
        // Keeps the lead's payload bits, then appends six bits per continuation byte: C3 A9 gives
        // (0x03 << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3F);
        // Code points above the Basic Multilingual Plane are stored as a surrogate pair, which
        // ReadWide joins again.
        if (c >= 0x10000) {
            out.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(c));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

bool NarrowPath(const wchar_t* path, std::string& out) {
    out.clear();
    for (const wchar_t* p = path; *p != 0;) {
        int used = 0;
        const char32_t c = ReadWide(p, &used);
        p += used;
        // An escaped byte goes back out as itself, restoring the exact bytes WidenPath read.
        if (c >= EscapedByteBase + 0x80 && c <= EscapedByteBase + 0xFF) {
            out += static_cast<char>(c - EscapedByteBase);
        } else if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
            out.clear();
            return false;
        } else {
            AppendUtf8(out, c);
        }
    }
    return true;
}

std::wstring JoinPath(std::wstring_view directory, std::string_view name) {
    // An absolute name ignores the directory. Otherwise one '/' is inserted only when the
    // directory is non-empty and does not already end in one.
    if (!name.empty() && name.front() == '/')
        return WidenPath(name);
    std::wstring path(directory);
    if (!path.empty() && path.back() != L'/')
        path += L'/';
    return path + WidenPath(name);
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // Backslashes are doubled so the "\\xHH" escapes below stay unambiguous; bytes from 0x80
        // up pass through unchanged.
        if (b == '\\')
            out += "\\\\";
        else if (b < 0x20 || b == 0x7F)
            AppendEscape(out, "\\x%02X", b);
        else
            out += ch;
    }
    return out;
}

// Cuts at the last sequence boundary within maxBytes, counting an invalid byte as one, then
// appends "...". "héllo" with maxBytes 2 becomes "h...", so the result can run three bytes past
// maxBytes.
std::string Shortened(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return std::string(text);
    std::size_t end = 0;
    while (end < maxBytes) {
        const int length = Utf8SequenceLength(text.substr(end));
        const std::size_t step = length > 0 ? static_cast<std::size_t>(length) : 1;
        if (end + step > maxBytes)
            break;
        end += step;
    }
    return std::string(text.substr(0, end)) + "...";
}

std::string PrintablePath(const wchar_t* path) {
    std::string out;
    if (path == nullptr)
        return out;
    for (const wchar_t* p = path; *p != 0;) {
        int used = 0;
        const char32_t c = ReadWide(p, &used);
        p += used;
        if (c >= EscapedByteBase + 0x80 && c <= EscapedByteBase + 0xFF)
            out += static_cast<char>(c - EscapedByteBase);
        else if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
            AppendEscape(out, "\\u%04X", static_cast<unsigned>(c));
        else if (c < 0x80)
            out += Printable(std::string(1, static_cast<char>(c)));
        else
            AppendUtf8(out, c);
    }
    return out;
}
