/*
 * Turns key presses into show-clock operations and keeps show time within [0, length]. Advance
 * runs every frame: it reads the clock, wraps back into a loop, and at LastInstant pauses and sets
 * heldAtEnd. SeekTo and SetShow release that hold when the time moves before the end, while
 * TogglePause simply clears it. The keys measure from lastTime, the last time Advance returned or
 * a seek set.
 */
#include "tools/live/Transport.h"

#include "platform/ShowClock.h"

#include <SDL2/SDL_events.h>

#include <algorithm>
#include <cmath>

Transport::Transport(ShowClock& showClock, std::vector<double> partStarts, double showLength) : clock(showClock) {
    SetShow(std::move(partStarts), showLength);
}

void Transport::SetShow(std::vector<double> partStarts, double showLength) {
    // A negative length becomes 0.
    length = std::max(showLength, 0.0);
    starts = std::move(partStarts);
    // Clamping, sorting and removing duplicates keep `starts` ascending and unique, which
    // upper_bound needs. For example, {5, 0, 5, 99} with length 60 becomes {0, 5, 60}.
    for (double& start : starts)
        start = Clamp(start);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // A show made longer again plays on from where its shorter version ended.
    if (heldAtEnd && lastTime < LastInstant()) {
        heldAtEnd = false;
        clock.Resume();
    }
}

double Transport::Clamp(double t) const { return std::clamp(t, 0.0, length); }

double Transport::LastInstant() const {
    // The largest float below the length, so with length 0 the result is 0.
    return std::max(0.0, static_cast<double>(std::nextafter(static_cast<float>(length), 0.0f)));
}

void Transport::SeekTo(double showTime) {
    lastTime = Clamp(showTime);
    clock.Seek(lastTime);
    if (heldAtEnd && lastTime < LastInstant()) {
        heldAtEnd = false;
        clock.Resume();
    }
}

void Transport::TogglePause() {
    // A pause the user chooses is not the show's, so a later SetShow must not resume it.
    heldAtEnd = false;
    if (clock.Paused()) {
        // Resuming at the end would stop again at once: start over.
        if (lastTime >= LastInstant())
            SeekTo(Looping() ? *loopStart : 0.0);
        clock.Resume();
    } else {
        clock.Pause();
    }
}

bool Transport::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN)
        return false;
    const SDL_Keysym& key = event.key.keysym;
    // Shift turns a 1 s step into a 10 s step.
    const double step = (key.mod & KMOD_SHIFT) != 0 ? 10.0 : 1.0;
    const double now = lastTime;
    switch (key.sym) {
    case SDLK_SPACE:
        TogglePause();
        return true;
    case SDLK_LEFT:
        SeekTo(now - step);
        return true;
    case SDLK_RIGHT:
        SeekTo(now + step);
        return true;
    case SDLK_PAGEUP: {
        double target = 0.0;
        // The last start more than PreviousGrace before now. With starts {0, 30, 60}, now 30.3
        // goes to 0 and now 31 goes to 30.
        for (double start : starts)
            if (start < now - PreviousGrace)
                target = start;
        SeekTo(target);
        return true;
    }
    case SDLK_PAGEDOWN: {
        // The first start strictly after now. Past the last start nothing happens, but the key
        // still counts as handled.
        auto next = std::upper_bound(starts.begin(), starts.end(), now);
        if (next != starts.end())
            SeekTo(*next);
        return true;
    }
    case SDLK_HOME:
        SeekTo(0.0);
        return true;
    case SDLK_LEFTBRACKET:
        // The loop is active only once its end is after its start, so pressing ] before [ leaves
        // Looping false.
        loopStart = now;
        return true;
    case SDLK_RIGHTBRACKET:
        loopEnd = now;
        // The range is what the user wants to hear now.
        if (Looping())
            SeekTo(*loopStart);
        return true;
    case SDLK_BACKSLASH:
        loopStart.reset();
        loopEnd.reset();
        return true;
    case SDLK_f:
        fullscreen = !fullscreen;
        return true;
    case SDLK_TAB:
        overlay = !overlay;
        return true;
    case SDLK_ESCAPE:
        quit = true;
        return true;
    default:
        return false;
    }
}

double Transport::Advance() {
    const double previous = lastTime;
    double t = clock.Time();
    // Wraps only when the previous frame was inside [start, end) and this frame reached the end.
    // After a seek past the end, previous is already at or beyond it, so the show plays on.
    if (Looping() && previous < *loopEnd && t >= *loopEnd && previous >= *loopStart) {
        clock.Seek(*loopStart);
        t = *loopStart;
    }
    if (t >= LastInstant()) {
        t = LastInstant();
        // Pauses only once. heldAtEnd marks the pause as the show's, so SeekTo or SetShow can
        // resume it later.
        if (!clock.Paused()) {
            clock.Pause();
            clock.Seek(t);
            heldAtEnd = true;
        }
    }
    lastTime = Clamp(t);
    return lastTime;
}
