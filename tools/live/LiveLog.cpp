/*
 * Collects every logger line into a bounded deque and counts all lines and errors, including
 * dropped ones. Callers can remember Total() and later read only the lines logged after it.
 */
#include "tools/live/LiveLog.h"

#include "base/LogListener.h"

LiveLog::LiveLog() { Logger::Get().AddListener(Logger::Listener::Bind<&LiveLog::OnLine>(this)); }

LiveLog::~LiveLog() { Logger::Get().RemoveListener(Logger::Listener::Bind<&LiveLog::OnLine>(this)); }

void LiveLog::OnLine(LogLevel level, const wchar_t* line) {
    ++total;
    if (level == LogError)
        ++errors;
    if (lines.size() == Capacity)
        lines.pop_front();
    lines.push_back({level, LineToUtf8(line)});
}

std::deque<LiveLogLine>::const_iterator LiveLog::From(std::size_t from) const {
    // With total 10 and 3 kept lines, first is 7: From(5) gives begin(), From(8) gives begin() +
    // 1, and From(10) gives end().
    const std::size_t first = total - lines.size();  // number of the oldest kept line
    if (from <= first)
        return lines.begin();
    if (from >= total)
        return lines.end();
    return lines.begin() + static_cast<std::ptrdiff_t>(from - first);
}
