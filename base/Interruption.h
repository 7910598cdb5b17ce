#pragma once
// Ctrl-C (SIGINT) and SIGTERM as a request to stop a long job between two of
// its steps, so that what is done stays whole. While an Interruption lives,
// the first of these signals is remembered instead of ending the program; a
// second one ends it at once, as usual, for a user who cannot wait.
//
// What this does NOT do: stop anything by itself (the job asks Signal()
// between steps), or nest (one lives at a time).

class Interruption {
public:
    Interruption();
    // Puts the signals' earlier handling back.
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // The signal received so far (SIGINT or SIGTERM), or 0.
    int Signal() const;
    // "SIGINT" or "SIGTERM".
    static const char* Name(int signal);
    // 128 + the signal's number, as a shell reports a program it ended:
    // 130 for SIGINT, 143 for SIGTERM.
    static int ExitStatus(int signal) { return 128 + signal; }
};
