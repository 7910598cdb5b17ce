#pragma once
// The process-wide Logger: formats one line per message and hands it to its
// listeners. A line is the prefix immediately followed by the message.
//
// Wide text on Linux: lines are wchar_t strings (32 bits here) whose every
// element holds a 16-bit value, so a line is the same sequence of UTF-16 code
// units it would be on a 16-bit wchar_t platform. Wide formats take wide
// strings with "%ls" (glibc reads a plain "%s" as narrow).
//
// What this does NOT do: store, filter, time-stamp or write lines anywhere;
// that is the listeners' business (see LogListener.h).

#include "Delegate.h"

#include <cstdarg>
#include <cstddef>

using LogLevel = int;
enum : LogLevel { LogInfo = 0, LogWarning = 1, LogError = 2 };

class Logger {
public:
    static constexpr std::size_t LineCapacity = 4096;  // characters, terminator included

    using Listener = Delegate<LogLevel, const wchar_t*>;

    // The one Logger, created on first use and never destroyed.
    static Logger& Get();

    void AddListener(const Listener& listener) { listeners.Add(listener); }
    void RemoveListener(const Listener& listener) { listeners.Remove(listener); }
    void Dispatch(LogLevel level, const wchar_t* line) const { listeners.Call(level, line); }

    // Prefix and format are wide; arguments follow the wide printf rules.
    static void LogWide(LogLevel level, const wchar_t* prefix, const wchar_t* format, ...);

    // The format is narrow; the message is widened byte by byte (each byte as
    // a signed 8-bit value modulo 65536), with no code page applied.
    static int Log(LogLevel level, const wchar_t* prefix, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    // Write what Log and LogWide dispatch into line (LineCapacity characters).
    static void FormatLine(wchar_t* line, const wchar_t* prefix, const char* format, va_list args);
    static void FormatLineWide(wchar_t* line, const wchar_t* prefix, const wchar_t* format, va_list args);

private:
    Logger() = default;
    DelegateSet<LogLevel, const wchar_t*> listeners;
};
