/*
 * Turns each wide line the Logger dispatches back into UTF-8 and writes it to standard error,
 * skipping lines below a level that any thread may change. LineToUtf8 walks the line one element
 * at a time: runs of widened bytes are kept where they form a sequence, surrogate pairs are
 * joined, and anything else is encoded directly.
 */
#include "LogListener.h"

#include "Utf8.h"

#include <atomic>
#include <cstdio>

namespace {

// Lines may come from a capture's writer threads.
std::atomic<int> lowestWritten = LogInfo;

// FormatLine widens byte 0xC3 as signed -61, which becomes 0xFFC3; masking with 0xFF below gives
// 0xC3 back.
bool IsWidenedByte(wchar_t c) { return c >= 0xFF80 && c <= 0xFFFF; }

// The widened bytes starting at p (at most four), as bytes.
std::string WidenedRun(const wchar_t* p) {
    std::string bytes;
    for (int i = 0; i < 4 && p[i] != 0 && IsWidenedByte(p[i]); ++i)
        bytes += static_cast<char>(p[i] & 0xFF);
    return bytes;
}

}  // namespace

std::string LineToUtf8(const wchar_t* line) {
    std::string out;
    for (const wchar_t* p = line; *p != 0; ++p) {
        const auto c = static_cast<char32_t>(*p);
        if (c > 0xFFFF) {
            AppendUtf8(out, c <= 0x10FFFF ? c : 0xFFFD);  // a whole code point in one 32-bit element
        } else if (c >= 0xFF80) {
            // When the length is 0, only this one element is escaped; the next element starts a
            // fresh run.
            const std::string run = WidenedRun(p);
            const int length = Utf8SequenceLength(run);
            if (length == 0) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c & 0xFF));
                out += escape;
            } else {
                out.append(run, 0, static_cast<std::size_t>(length));
                // One less than the length, since the loop's ++p steps past the last byte.
                p += length - 1;
            }
        } else if (c >= 0xD800 && c < 0xDC00 && (p[1] & 0xFC00) == 0xDC00) {
            // The pre-increment consumes the low unit. For example, D83D DE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600.
            char32_t low = static_cast<char32_t>(*++p) & 0x3FF;
            AppendUtf8(out, 0x10000 + ((c & 0x3FF) << 10) + low);
        } else if (c >= 0xD800 && c < 0xE000) {
            AppendUtf8(out, 0xFFFD);  // an unpaired surrogate has no UTF-8 form
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

void LogListener(LogLevel level, const wchar_t* line) {
    if (level < lowestWritten.load(std::memory_order_relaxed))
        return;
    std::string text = LineToUtf8(line);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputs("\n", stderr);
}

void RegisterStderrLogListener() { Logger::Get().AddListener(Logger::Listener::Bind<&LogListener>()); }

void SetStderrLogLevel(LogLevel lowest) { lowestWritten.store(lowest, std::memory_order_relaxed); }
