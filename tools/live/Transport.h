#pragma once
// The keys of a live session and what they do to the show clock, kept apart
// from windows and drawing so that tests can drive it with SDL key events:
//
//   Space          pause / resume (the music too)
//   Left, Right    seek 1 s back or on; with Shift 10 s
//   Page Up/Down   the start of the previous / next part
//   Home           show time 0
//   [  ]           loop start / loop end at the current time
//   \              clear the loop
//   F              fullscreen on / off
//   Tab            overlay shown / hidden
//   Escape         quit
//
// Times are clamped to [0, show length]. A loop plays while its end is after
// its start: setting its end goes back to its start, and when the show time
// runs from inside the loop past its end, the clock goes back to the loop's
// start. A seek past the loop's end plays on.
// At the show's end the clock pauses on its last frame (LastInstant), and
// the show plays again from wherever a seek takes it, or from there when the
// show is made longer (a timeline saved back after a shorter one): that
// pause was the show's, not the user's. Space there starts over.
//
// What this does NOT do: touch the window (the session applies fullscreen
// and quit), or repeat keys by itself (SDL's key repeat does).

#include <optional>
#include <vector>

class ShowClock;
union SDL_Event;

class Transport {
public:
    // partStarts: the show times at which parts begin, in any order.
    Transport(ShowClock& clock, std::vector<double> partStarts, double showLength);

    // True when the event was one of the keys above.
    bool HandleEvent(const SDL_Event& event);

    // Once a frame: the show time to draw, after the loop and the show's
    // end have been applied.
    double Advance();

    void SeekTo(double showTime);
    void TogglePause();
    // After the timeline changed: its parts' starts and its length; the show
    // time stays where it was unless the show now ends before it.
    void SetShow(std::vector<double> partStarts, double showLength);
    double Length() const { return length; }
    // Where the show's end holds: the last time before the length, as the
    // show's frames take their time (a 32-bit float), so that a part whose
    // window ends at the length is still drawn, as in the player's last
    // frame.
    double LastInstant() const;

    double Time() const { return lastTime; }
    std::optional<double> LoopStart() const { return loopStart; }
    std::optional<double> LoopEnd() const { return loopEnd; }
    bool Looping() const { return loopStart && loopEnd && *loopEnd > *loopStart; }

    bool QuitRequested() const { return quit; }
    bool OverlayVisible() const { return overlay; }
    void SetOverlayVisible(bool visible) { overlay = visible; }
    // The fullscreen state the user asked for.
    bool Fullscreen() const { return fullscreen; }
    void SetFullscreen(bool on) { fullscreen = on; }

    // Seconds after a part's start within which Page Up goes to the part
    // before, as players do for tracks.
    static constexpr double PreviousGrace = 0.5;

private:
    double Clamp(double t) const;

    ShowClock& clock;
    std::vector<double> starts;  // ascending
    double length = 0.0;         // seconds
    double lastTime = 0.0;
    std::optional<double> loopStart;
    std::optional<double> loopEnd;
    bool heldAtEnd = false;  // paused by the show's end, not by the user
    bool quit = false;
    bool overlay = false;
    bool fullscreen = false;
};
