/*
 * Connects the logger to a check that converts each line to UTF-8 and asserts it has no invalid
 * sequence, and gives FUZZ_EXPECT its failure report on stderr.
 */
#include "FuzzLog.h"

#include "base/LogListener.h"
#include "base/Logger.h"
#include "base/Utf8.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void CheckLine(LogLevel, const wchar_t* line) {
    const std::string text = LineToUtf8(line);
    FUZZ_EXPECT(FindInvalidUtf8(text) == std::string::npos);
}

}  // namespace

void CheckLogLines() {
    // The static's initializer runs once, so repeated calls add a single listener.
    static const bool once = [] {
        Logger::Get().AddListener(Logger::Listener::Bind<&CheckLine>());
        return true;
    }();
    (void)once;
}

void FuzzFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant failed: %s\n", file, line, condition);
    std::abort();
}
