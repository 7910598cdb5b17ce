#pragma once
// The show's frame loop, kept apart from where its time comes from and where
// its frames go, so that a frame is a function of the show time alone: the
// player feeds it its clock, tests and capture feed it chosen times.

#include "base/Math.h"

#include <cstdint>
#include <vector>

class Demopart;
class RenderTarget;
using PartList = std::vector<Demopart*>;

// Destroys the parts, and with them their documents; call it while the
// engine still runs, since their GPU objects go through the device.
void DestroyParts(PartList& parts);

// Seconds since the show started, from a wrapping millisecond counter.
float ShowSeconds(std::uint32_t startMilliseconds, std::uint32_t nowMilliseconds);

// Where a frame is drawn: a render target, or the framebuffer bound now (the
// window's) when there is none, and the rectangle of it that the picture
// fills, in pixels, lower left corner at (x, y), y up. The parts render for
// a picture of that size. Each program makes it in one place: ShowScreen in
// the player, OffscreenShow for vyn capture and vyn render, the live session
// for its window.
struct FrameView {
    RenderTarget* target = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;   // pixels
    int height = 0;  // pixels

    vec2 Size() const { return vec2(static_cast<float>(width), static_cast<float>(height)); }
};

// Binds the view's target, points the viewport at its rectangle, clears
// colour and depth to black, then renders every part whose window
// [start, end) holds t, in list order, at local time t - start.
void DrawShowFrame(const PartList& parts, float t, const FrameView& view);

// One frame's picture at show time t: broadcasts t to the time listeners,
// then DrawShowFrame.
void RenderShowFrame(const PartList& parts, float t, const FrameView& view);

// Where the loop's time comes from and where its frames go.
class ShowHost {
public:
    virtual ~ShowHost() = default;
    virtual float ShowTime() = 0;  // seconds
    virtual void HandleOneEvent() = 0;
    virtual bool EscapePressed() = 0;
    virtual bool CloseRequested() = 0;
    // Where the next frame is drawn.
    virtual FrameView Frame() = 0;
    virtual void Present() = 0;
};

// One iteration of the loop at show time t: broadcast, at most one event,
// then the end test (Escape, a closed window, or t > length, the show's
// length in seconds) before any drawing; then the picture and the present.
// False when the show has ended, in which case nothing was drawn or
// presented.
bool StepShow(const PartList& parts, float t, float length, ShowHost& host);

// Runs frames at the host's time until the show ends.
void RunShow(const PartList& parts, float length, ShowHost& host);
