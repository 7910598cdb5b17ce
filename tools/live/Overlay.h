#pragma once
// The live session's overlay, drawn with Dear ImGui over the show's frame
// (never into a capture): a timeline of the show with every part's window,
// the loop and a playhead to drag; the parts playing now with their tracks'
// curves and values; the frame times of the last seconds; the log since the
// session started; and, after a reload that was refused, why.
//
// Its OpenGL calls go around the drawing device. ImGui's OpenGL backend puts
// back every piece of state it changes (program, buffers, texture, blend,
// cull, depth and scissor tests, viewport), which covers everything the
// device caches, so the device's caches stay true; a test holds it to that.
//
// What this does NOT do: any work while hidden (the session does not call
// it then), or take keys (the transport has them all).

#include <memory>
#include <optional>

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
};

class Overlay {
public:
    // Null, after an error line, when ImGui cannot start on the window.
    static std::unique_ptr<Overlay> Create(SDL_Window* window, void* glContext);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // True when the event was the overlay's (a mouse action over it).
    bool HandleEvent(const SDL_Event& event);

    // Draws over the current frame; a show time when the playhead was dragged.
    std::optional<double> Draw(const OverlayView& view);

private:
    Overlay() = default;
};
