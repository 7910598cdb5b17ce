#pragma once
// The show's window on SDL2: one window with an OpenGL context of version
// 3.2 or later (compatibility profile, so no vertex array object is needed),
// RGBA8, a 24-bit depth buffer and double buffering. The context is current
// on the opening thread for the window's whole life.
//
// A hidden window opens without a display server too (SDL's offscreen
// driver on EGL) when neither DISPLAY nor WAYLAND_DISPLAY is set. A window
// to be seen never falls back so: without a display it is refused, unless
// the user names the driver (SDL_VIDEODRIVER).
//
// SDL's handlers for SIGINT and SIGTERM are not installed: the programs take
// those signals themselves (Interruption), so that they can tell an
// interrupted show from one that was left.
//
// What this does NOT do: pace frames (presenting decides the rate), handle
// more than one event per frame, or change the display's mode (fullscreen
// covers the screen at the mode it has).

#include <cstdint>
#include <memory>

struct SDL_Window;
union SDL_Event;

struct WindowOptions {
    int width = 0;           // pixels; fullscreen takes the screen's size when it can read it
    int height = 0;          // pixels; fullscreen takes the screen's size when it can read it
    bool fullscreen = true;  // the whole screen, at the display's own resolution
    bool hidden = false;     // for programs that only render offscreen
    bool resizable = false;  // a window the user may resize
    bool hideCursor = false;  // no mouse cursor over the window (a show's manners)
    const char* title = "vyn";
};

class PlatformWindow {
public:
    static constexpr int MinimumGLVersion = 32;  // major * 10 + minor

    // Null, after one error line saying why, when there is no display, no
    // window or no OpenGL context of version 3.2 or later.
    static std::unique_ptr<PlatformWindow> Open(const WindowOptions& options = {});
    ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    // Takes at most one pending event off the queue. A request to close the
    // window (or to quit the program) is remembered.
    void HandleOneEvent();
    bool CloseRequested() const { return closeRequested; }

    // True when Escape is down now or has been pressed since the last call.
    bool EscapePressed();

    void Present();

    // The size of the window's framebuffer now, in pixels.
    void DrawableSize(int& width, int& height) const;

    int GLVersion() const { return glVersion; }

    // The address of an OpenGL entry point ("glEnable"), or null: the loader
    // the drawing device fills its table from. Needs an open window.
    static void* GLEntryPoint(const char* name);

    // For code that drives the window itself (a live session's own event
    // loop and overlay).
    SDL_Window* Handle() const { return window; }
    void* Context() const { return context; }

private:
    PlatformWindow() = default;
    static int WatchEvents(void* self, SDL_Event* event);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    int glVersion = 0;  // major * 10 + minor
    bool closeRequested = false;
    bool escapeSinceLastQuery = false;
};
