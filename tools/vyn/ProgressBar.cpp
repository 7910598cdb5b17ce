/*
 * Draws a progress line on standard error, rewritten in place after a carriage return: Update
 * throttles redraws and Format builds the text, and Finish ends the line.
 */
#include "tools/vyn/ProgressBar.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int BarWidth = 20;  // characters

}  // namespace

// Decided once; a bar for a non-terminal stays silent throughout.
ProgressBar::ProgressBar(int frameCount)
    : total(frameCount), enabled(isatty(STDERR_FILENO) != 0), start(Clock::now()), lastDraw(start) {}

void ProgressBar::Update(int done) {
    if (!enabled)
        return;
    const Clock::time_point now = Clock::now();
    // Draws on the first call and for done >= total whatever the interval.
    if (done < total && drawn && now - lastDraw < std::chrono::milliseconds(100))
        return;
    lastDraw = now;
    drawn = true;
    const double elapsed = std::chrono::duration<double>(now - start).count();
    std::fprintf(stderr, "\r%s", Format(done, total, elapsed).c_str());
    std::fflush(stderr);
}

void ProgressBar::Finish() {
    if (drawn)
        std::fputc('\n', stderr);
    // Reset so a second Finish writes no second newline.
    drawn = false;
}

std::string ProgressBar::Format(int done, int total, double elapsed) {
    // 3360 of 6720 gives 10 of 20 cells; long long keeps done * 20 from overflowing, and a zero
    // total shows a full bar.
    const int filled = total > 0 ? static_cast<int>(static_cast<long long>(done) * BarWidth / total) : BarWidth;
    std::string line = "[" + std::string(filled, '#') + std::string(BarWidth - filled, '-') + "]";
    const double rate = elapsed > 0.0 ? done / elapsed : 0.0;
    char text[96];
    if (rate > 0.0) {
        // 1420 frames in 100 s is 14.2 fps; 5300 left / 14.2 rounds to 373 s, shown as 06:13.
        const long left = std::lround((total - done) / rate);
        std::snprintf(text, sizeof text, " %5d/%d frames  %.1f fps  %02ld:%02ld left", done, total, rate, left / 60,
                      left % 60);
    } else {
        std::snprintf(text, sizeof text, " %5d/%d frames  -- fps  --:-- left", done, total);
    }
    return line + text;
}
