#pragma once
// The show's frame loop, kept apart from where its time comes from and where
// its frames go, so that a frame is a function of the show time alone: the
// player feeds it its clock, tests and capture feed it chosen times.

#include "base/Math.h"

#include <cstdint>
#include <vector>

class Demopart;
using PartList = std::vector<Demopart*>;

// Destroys the parts, and with them their documents; call it while the
// engine still runs, since their GPU objects go through the device.
void DestroyParts(PartList& parts);

// The size the parts render at, in pixels: (1280, 720) in the player, set
// once the parts exist; a capture sets its own picture size.
extern vec2 ViewportSize;

// Seconds since the show started, from a wrapping millisecond counter.
float ShowSeconds(std::uint32_t startMilliseconds, std::uint32_t nowMilliseconds);

// Clears colour and depth to black, then renders every part whose window
// [start, end) holds t, in list order, at local time t - start.
void DrawShowFrame(const PartList& parts, float t);

// One frame's picture at show time t: broadcasts t to the time listeners,
// then DrawShowFrame.
void RenderShowFrame(const PartList& parts, float t);

// Where the loop's time comes from and where its frames go.
class ShowHost {
public:
    virtual ~ShowHost() = default;
    virtual float ShowTime() = 0;  // seconds
    virtual void HandleOneEvent() = 0;
    virtual bool EscapePressed() = 0;
    virtual bool CloseRequested() = 0;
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
