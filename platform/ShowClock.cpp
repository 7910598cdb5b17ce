/*
 * Implements ShowClock as an anchor pair: a show time and the wall time it was set at, from which
 * Time extrapolates. When the music's heard position drifts from that by more than Tolerance, Time
 * moves the anchor to it. Pause, Resume and Seek move the anchor and pass the same action to the
 * music when there is one.
 */
#include "platform/ShowClock.h"

#include "platform/Music.h"

#include <SDL2/SDL_timer.h>

#include <cmath>

double ShowClock::MonotonicSeconds() {
    // The frequency is read once, and the counter divided by it gives seconds.
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

ShowClock::ShowClock(Music* showMusic, WallClock wallClock) : music(showMusic), wall(std::move(wallClock)) {}

void ShowClock::Start(double showTime) {
    paused = false;
    Seek(showTime);
}

bool ShowClock::MusicAudible() const { return music != nullptr && music->Playing() && !music->Paused(); }

double ShowClock::Time() {
    const double now = WallNow();
    double t = paused ? anchorShow : anchorShow + (now - anchorWall);
    if (!paused && MusicAudible()) {
        const double position = music->Position();
        // The mixer's position moves a whole buffer at a time; between two
        // steps the sound moves on with the wall clock.
        if (position != stepPosition) {
            stepPosition = position;
            stepWall = now;
        }
        if (position >= 0.0) {
            // Example: a step to 10.000 seen 0.020 s ago, with a 0.046 s buffer, gives heard =
            // 10.000 + 0.020 - 0.046 = 9.974.
            const double heard = stepPosition + (now - stepWall) - music->BufferSeconds();
            lastDrift = heard - t;
            // Requiring heard >= 0 keeps early steps, before a buffer's worth has played, from
            // moving the clock.
            if (std::fabs(lastDrift) > Tolerance && heard >= 0.0) {
                anchorShow = heard;
                anchorWall = now;
                t = heard;
                ++corrections;
            }
        }
    }
    return t;
}

void ShowClock::Pause() {
    if (paused)
        return;
    // Time runs before paused is set, so the frozen time includes any last correction.
    anchorShow = Time();
    anchorWall = WallNow();
    paused = true;
    if (music != nullptr)
        music->Pause();
}

void ShowClock::Resume() {
    if (!paused)
        return;
    // -1 makes the next Time start a fresh step instead of measuring from a wall time taken before
    // the pause.
    stepPosition = -1.0;
    anchorWall = WallNow();
    paused = false;
    if (music != nullptr)
        music->Resume();
}

void ShowClock::Seek(double showTime) {
    stepPosition = -1.0;
    anchorShow = showTime;
    anchorWall = WallNow();
    if (music != nullptr)
        music->PlayFrom(showTime < 0.0 ? 0.0 : showTime);
    // Re-pauses the music when the clock is paused, covering a stream that PlayFrom restarted
    // after it had ended.
    if (paused && music != nullptr)
        music->Pause();
}
