#pragma once
// What the fuzzers ask of every log line: one line of valid UTF-8, whatever
// the input. Lines are checked, not printed, so a run is not slowed by them.

// Registers the checking listener (once).
void CheckLogLines();

// Stops the run, so libFuzzer keeps the input, when an invariant does not
// hold.
#define FUZZ_EXPECT(condition)                                                                                         \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            FuzzFailed(#condition, __FILE__, __LINE__);                                                                \
    } while (false)

[[noreturn]] void FuzzFailed(const char* condition, const char* file, int line);
