#include "Logger.h"

#include <cstdarg>
#include <cstdio>
#include <cwchar>

Logger& Logger::Get() {
    static Logger* instance = new Logger();
    return *instance;
}

namespace {

// Copies at most capacity - 1 characters of text and terminates; returns the
// number of characters copied.
std::size_t CopyCut(wchar_t* out, std::size_t capacity, const wchar_t* text) {
    std::size_t n = 0;
    while (n + 1 < capacity && text[n] != 0) {
        out[n] = text[n];
        ++n;
    }
    out[n] = 0;
    return n;
}

}  // namespace

void Logger::FormatLineWide(wchar_t* line, const wchar_t* prefix, const wchar_t* format, va_list args) {
    std::size_t n = CopyCut(line, LineCapacity, prefix);
    std::size_t room = LineCapacity - n;
    // glibc leaves a cut wide result unterminated and may stop mid-way on an
    // encoding error, so the tail is cleared first and terminated after.
    std::wmemset(line + n, 0, room);
    std::vswprintf(line + n, room, format, args);
    line[LineCapacity - 1] = 0;
}

void Logger::FormatLine(wchar_t* line, const wchar_t* prefix, const char* format, va_list args) {
    char message[LineCapacity];
    int length = std::vsnprintf(message, sizeof message, format, args);
    if (length < 0)
        message[0] = 0;

    std::size_t n = CopyCut(line, LineCapacity, prefix);
    for (const char* p = message; *p != 0 && n + 1 < LineCapacity; ++p)
        line[n++] = static_cast<wchar_t>(static_cast<unsigned short>(static_cast<signed char>(*p)));
    line[n] = 0;
}

void Logger::LogWide(LogLevel level, const wchar_t* prefix, const wchar_t* format, ...) {
    wchar_t line[LineCapacity];
    va_list args;
    va_start(args, format);
    FormatLineWide(line, prefix, format, args);
    va_end(args);
    Get().Dispatch(level, line);
}

int Logger::Log(LogLevel level, const wchar_t* prefix, const char* format, ...) {
    wchar_t line[LineCapacity];
    va_list args;
    va_start(args, format);
    FormatLine(line, prefix, format, args);
    va_end(args);
    Get().Dispatch(level, line);
    return 0;
}
