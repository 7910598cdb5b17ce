/*
 * Tallies the error and warning lines the Logger sends while the object lives, adding itself as a
 * listener.
 */
#include "tools/vyn/LogCounter.h"

LogCounter::LogCounter() { Logger::Get().AddListener(Logger::Listener::Bind<&LogCounter::OnLine>(this)); }

LogCounter::~LogCounter() { Logger::Get().RemoveListener(Logger::Listener::Bind<&LogCounter::OnLine>(this)); }

void LogCounter::OnLine(LogLevel level, const wchar_t*) {
    if (level == LogError)
        ++errors;
    else if (level == LogWarning)
        ++warnings;
}
