#pragma once
// Counts the warning and error lines logged while it lives, next to whatever
// other listeners print them.

#include "base/Logger.h"

#include <atomic>

class LogCounter {
public:
    LogCounter();
    ~LogCounter();
    LogCounter(const LogCounter&) = delete;
    LogCounter& operator=(const LogCounter&) = delete;

    int Errors() const { return errors; }
    int Warnings() const { return warnings; }
    bool Any() const { return errors != 0 || warnings != 0; }

private:
    void OnLine(LogLevel level, const wchar_t* line);

    // Lines may come from the threads that write a capture's frames.
    std::atomic<int> errors = 0;
    std::atomic<int> warnings = 0;
};
