#pragma once
// Every log line since the live session started, for the overlay and for
// telling whether a reload logged an error. Keeps the newest Capacity lines.
//
// What this does NOT do: print anything (the stderr listener does).

#include "base/Logger.h"

#include <cstddef>
#include <deque>
#include <string>

struct LiveLogLine {
    LogLevel level;
    std::string text;  // UTF-8, as printed
};

class LiveLog {
public:
    static constexpr std::size_t Capacity = 2000;  // lines

    LiveLog();
    ~LiveLog();
    LiveLog(const LiveLog&) = delete;
    LiveLog& operator=(const LiveLog&) = delete;

    const std::deque<LiveLogLine>& Lines() const { return lines; }
    // Lines logged since the session started, dropped ones included.
    std::size_t Total() const { return total; }
    std::size_t Errors() const { return errors; }
    // The kept lines with a number (as counted by Total) of `from` or more.
    std::deque<LiveLogLine>::const_iterator From(std::size_t from) const;

private:
    void OnLine(LogLevel level, const wchar_t* line);

    std::deque<LiveLogLine> lines;
    std::size_t total = 0;
    std::size_t errors = 0;
};
