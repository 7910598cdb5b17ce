#pragma once
// Ctrl-C (SIGINT) and SIGTERM as a request to stop, taken by every program
// at every stage: while it opens and loads its files, makes its parts, plays
// or captures. Each program's main makes one Interruption first thing; from
// then on the first of these signals is remembered instead of ending the
// program, and the long jobs ask Received() between their steps, so that
// what is done stays whole. A second signal ends the program at once, as
// usual, for a user who cannot wait. A signal that was ignored when the
// program started (a job a shell started in the background) stays ignored.
//
// Made before SDL starts, it also keeps SDL from putting handlers of its own
// in place (SDL installs them only where it finds none), so a signal is never
// turned into a quit event that nobody reads while loading.
//
// What this does NOT do: stop anything by itself, or nest (one lives at a
// time).

class Interruption {
public:
    Interruption();
    // Puts the signals' earlier handling back.
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // The signal received so far (SIGINT or SIGTERM), or 0.
    int Signal() const { return Received(); }
    // The same, for code that has no Interruption at hand; 0 when none lives.
    static int Received();
    // "SIGINT" or "SIGTERM". The status a program ends with then is
    // ExitInterrupted (platform/ExitStatus.h).
    static const char* Name(int signal);
};
