#pragma once
// The exit statuses of every program here (vyn-player, vyn and each of its
// commands, vyn-author, the benchmarks): one kind of outcome, one status,
// whichever program meets it. The README's table lists the same.

enum ExitStatus : int {
    // Done. vyn's commands also mean: nothing was logged at warning level or
    // above. The players (vyn-player, vyn live) end so after the show ran or
    // was left, whatever their log said while it played.
    ExitOk = 0,
    // Done, but errors or warnings were logged, or a verified frame differs.
    ExitProblems = 1,
    // Not done: an input is missing, unreadable or rejected (no timeline, no
    // part that can be shown, a benchmark's data), or the result could not be
    // written in full (a full disk, a closed pipe, standard output).
    ExitFailed = 2,
    // The command line cannot be used; nothing was done.
    ExitUsage = 3,
    // No display, window or OpenGL context could be had; nothing was done.
    ExitNoContext = 4,
};

// Stopped by a signal: 128 + its number, as a shell reports a program that a
// signal ended (130 for SIGINT, 143 for SIGTERM).
constexpr int ExitInterrupted(int signal) { return 128 + signal; }
