#pragma once
// A one-line progress bar on standard error, redrawn in place: frames done,
// frame rate and time left. It draws only when standard error is a terminal,
// so logs and pipes get no carriage returns.

#include <chrono>
#include <string>

class ProgressBar {
public:
    explicit ProgressBar(int total);
    // Redraws at most ten times a second, and always for the last frame.
    void Update(int done);
    // Ends the line if anything was drawn.
    void Finish();

    // The line for done of total frames after elapsed seconds, e.g.
    // "[########------------]   120/6720 frames  14.2 fps  07:45 left".
    static std::string Format(int done, int total, double elapsed);

private:
    using Clock = std::chrono::steady_clock;

    int total;
    bool enabled;
    bool drawn = false;
    Clock::time_point start;
    Clock::time_point lastDraw;
};
