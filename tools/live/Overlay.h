#pragma once
// The live session's overlay, drawn with Dear ImGui over the show's frame
// (never into a capture): a timeline of the show with every part's window
// over the soundtrack's waveform and the beat grid (bars, and beats where
// they are far enough apart), the loop and a playhead to drag; the parts playing now with their tracks'
// curves and values; the frame times of the last seconds; the log since the
// session started; and, after a reload that was refused, why.
//
// Its OpenGL calls go around the drawing device. ImGui's OpenGL backend puts
// back every piece of state it changes (program, buffers, texture, blend,
// cull, depth and scissor tests, viewport), which covers everything the
// device caches, so the device's caches stay true; a test holds it to that.
//
// The mouse is followed through the window's events alone (SDL's own mouse
// state is not asked), so that events put in SDL's queue drive it as a user
// does.
//
// What this does NOT do: any work while hidden (the session does not call
// it then), take keys (the transport and the session have them all), or
// apply an edit (the session does, KeyEditor).

#include "tools/live/KeyEditor.h"

#include <memory>
#include <optional>
#include <vector>

class FrameTimes;
class LiveLog;
class LiveParts;
struct SDL_Window;
union SDL_Event;

// A panel's first place, in window pixels from the top left corner.
struct OverlayPanel {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct OverlayLayout {
    OverlayPanel timeline;    // across the top
    OverlayPanel parts;       // left, below the timeline
    OverlayPanel frameTimes;  // right of the parts
    OverlayPanel log;         // below the frame times, to the right edge
};

// Where the panels first appear in a window of the size (pixels): one
// arrangement, scaled to the window, so that at any size every panel lies
// inside it (a refused save is reported in the log panel) and none covers
// another. The user may move them from there.
OverlayLayout LayOutOverlay(float width, float height);

struct OverlayView {
    double time = 0.0;    // show seconds
    double length = 0.0;  // show seconds
    bool paused = false;
    std::optional<double> loopStart;
    std::optional<double> loopEnd;
    const LiveParts* parts = nullptr;
    const FrameTimes* frames = nullptr;
    const LiveLog* log = nullptr;
    // The soundtrack's peaks (0 to 1) over waveformSeconds; empty without music.
    const std::vector<float>* waveform = nullptr;
    double waveformSeconds = 0.0;
};

// What the user did in the overlay this frame.
struct OverlayActions {
    std::optional<double> seek;  // show seconds, the playhead dragged
    std::optional<KeyEdit> edit;
};

// Where a track's curve was drawn in the last frame, for tests and scripts
// that click on it: pixels in the window, local seconds and values.
struct OverlayCurve {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;  // pixels
    float span = 0.0f;                                            // local seconds across
    float low = 0.0f, high = 0.0f;                                // values at the bottom and top

    float X(float localTime) const { return left + localTime / span * (right - left); }
    float Y(float value) const { return bottom - (value - low) / (high - low) * (bottom - top); }
};

struct OverlayState;

class Overlay {
public:
    // Null, after an error line, when ImGui cannot start on the window.
    static std::unique_ptr<Overlay> Create(SDL_Window* window, void* glContext);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // True when the event was the overlay's (a mouse action over it).
    bool HandleEvent(const SDL_Event& event);

    // Draws over the current frame.
    OverlayActions Draw(const OverlayView& view);

    // The curve of a track's component drawn in the last frame, if it was.
    std::optional<OverlayCurve> Curve(TrackIndex track, int component = 0) const;
    // The middle of item i of the key menu, when it was open in the last
    // frame (0: delete, then the interpolations in Interpolation's order).
    std::optional<std::pair<float, float>> MenuItem(int i) const;

private:
    Overlay();

    std::unique_ptr<OverlayState> state;
};
