#include "Message.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr std::size_t PrefixCapacity = 256;  // characters; the longest function name is far shorter

// Messages are ASCII: widening is a plain copy, cut to capacity.
void CopyAscii(wchar_t* out, std::size_t capacity, const char* text) {
    std::size_t n = 0;
    for (; text[n] != 0 && n + 1 < capacity; ++n)
        out[n] = static_cast<wchar_t>(static_cast<unsigned char>(text[n]));
    out[n] = 0;
}

// Without allocating: a line may be logged on a path that must not.
// A message of no function ("") has no prefix: the lines an editor jumps to
// start with the path.
void WritePrefix(char (&out)[PrefixCapacity], const Message& message) {
    if (message.function[0] == 0)
        out[0] = 0;
    else if (std::snprintf(out, PrefixCapacity, "[%s:%d]: ", message.function, message.line) < 0)
        out[0] = 0;
}

void FormatLine(wchar_t* line, const Message& message, va_list args) {
    char narrowPrefix[PrefixCapacity];
    WritePrefix(narrowPrefix, message);
    wchar_t prefix[PrefixCapacity];
    CopyAscii(prefix, PrefixCapacity, narrowPrefix);
    if (message.wide) {
        wchar_t format[Logger::LineCapacity];
        CopyAscii(format, Logger::LineCapacity, message.text);
        Logger::FormatLineWide(line, prefix, format, args);
    } else {
        Logger::FormatLine(line, prefix, message.text, args);
    }
}

}  // namespace

std::string MessagePrefix(const Message& message) {
    char prefix[PrefixCapacity];
    WritePrefix(prefix, message);
    return prefix;
}

void FormatMessageLine(wchar_t* line, const Message* message, ...) {
    va_list args;
    va_start(args, message);
    FormatLine(line, *message, args);
    va_end(args);
}

void LogMessageLine(const Message* message, ...) {
    wchar_t line[Logger::LineCapacity];
    va_list args;
    va_start(args, message);
    FormatLine(line, *message, args);
    va_end(args);
    Logger::Get().Dispatch(message->level, line);
}
