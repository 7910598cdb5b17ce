#include "Window.h"

#include "base/System.h"
#include "platform/PlatformMessages.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

std::unique_ptr<PlatformWindow> PlatformWindow::Open(const WindowOptions& options) {
    // A hidden window needs no display server: without one, SDL's offscreen
    // driver makes the context through EGL. Asking for it by name also keeps
    // SDL from probing for a Wayland server that is not there, which prints
    // a stray error line. A driver chosen by the user is left alone.
    if (options.hidden && !HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL would turn SIGINT and SIGTERM into a quit event, the same as a
    // closed window; the programs handle the signals themselves.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log(PlatformMessages::CannotOpenDisplay, SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<PlatformWindow> self(new PlatformWindow());
    // Without a display SDL falls back to drivers that show nothing; a show
    // played there would run to its end unseen.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (!options.hidden && unseen && !HasEnvironment("SDL_VIDEODRIVER")) {
        const char* named = HasEnvironment("DISPLAY")           ? std::getenv("DISPLAY")
                            : HasEnvironment("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY")
                                                                : nullptr;
        const std::string why = named == nullptr
                                    ? std::string("there is none (DISPLAY and WAYLAND_DISPLAY are not set)")
                                    : "\"" + std::string(named) + "\" cannot be reached";
        Log(PlatformMessages::CannotOpenDisplay, why.c_str());
        return nullptr;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The drawing device's debug mode wants the driver's messages too.
    if (System::EnvironmentFlag("VYN_GL_DEBUG"))
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);

    Uint32 flags = SDL_WINDOW_OPENGL;
    // Fullscreen keeps the display's own mode, so the picture is as sharp as
    // the screen and nothing flickers through a mode switch.
    flags |= options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    flags |= options.resizable ? SDL_WINDOW_RESIZABLE : 0;
    // Made at the screen's size from the start: where no window manager
    // carries out the fullscreen request (a bare X server), the window would
    // otherwise stay at its first size while SDL reports the screen's.
    int width = options.width;
    int height = options.height;
    SDL_DisplayMode desktop;
    if (options.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        width = desktop.w;
        height = desktop.h;
    }
    self->window =
        SDL_CreateWindow(options.title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (self->window == nullptr) {
        Log(PlatformMessages::CannotCreateWindow, SDL_GetError());
        return nullptr;
    }
    self->context = SDL_GL_CreateContext(self->window);
    if (self->context == nullptr) {
        Log(PlatformMessages::CannotCreateContext, SDL_GetError());
        return nullptr;
    }
    int major = 0, minor = 0;
    // Through SDL's loader, like every entry point: no program links libGL.
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* version = getString != nullptr ? reinterpret_cast<const char*>(getString(GL_VERSION)) : nullptr;
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2 ||
        major * 10 + minor < MinimumGLVersion) {
        Log(PlatformMessages::OpenGLTooOld, version != nullptr ? version : "no version");
        return nullptr;
    }
    self->glVersion = major * 10 + minor;
    // A live window keeps its cursor for the overlay; a show has none. The
    // setting is SDL's, for every window: each window sets it.
    SDL_ShowCursor(options.hideCursor ? SDL_DISABLE : SDL_ENABLE);
    SDL_AddEventWatch(&PlatformWindow::WatchEvents, self.get());
    return self;
}

PlatformWindow::~PlatformWindow() {
    SDL_DelEventWatch(&PlatformWindow::WatchEvents, this);
    if (context != nullptr)
        SDL_GL_DeleteContext(context);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Sees every event as it enters the queue, so a press and release of Escape
// between two frames is not lost even when the queue is handled one event at
// a time.
int PlatformWindow::WatchEvents(void* self, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN && event->key.keysym.scancode == SDL_SCANCODE_ESCAPE)
        static_cast<PlatformWindow*>(self)->escapeSinceLastQuery = true;
    return 0;
}

void PlatformWindow::HandleOneEvent() {
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0)
        return;
    if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        closeRequested = true;
}

bool PlatformWindow::EscapePressed() {
    SDL_PumpEvents();
    bool pressed = escapeSinceLastQuery || SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE] != 0;
    escapeSinceLastQuery = false;
    return pressed;
}

void* PlatformWindow::GLEntryPoint(const char* name) { return SDL_GL_GetProcAddress(name); }

void PlatformWindow::Present() { SDL_GL_SwapWindow(window); }

void PlatformWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window, &width, &height); }
