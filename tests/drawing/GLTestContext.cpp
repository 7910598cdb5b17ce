/*
 * Opens the shared hidden window once, moves the current context away and back for
 * NoCurrentContext, and gives each GLTest a device built on the recording table.
 */
#include "GLTestContext.h"

#include <SDL2/SDL.h>

PlatformWindow* TestWindow() {
    static std::unique_ptr<PlatformWindow> window = PlatformWindow::Open({64, 64, false, true});
    return window.get();
}

GLint GLInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

NoCurrentContext::NoCurrentContext() : window(SDL_GL_GetCurrentWindow()), context(SDL_GL_GetCurrentContext()) {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), nullptr);
}

NoCurrentContext::~NoCurrentContext() { SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), context); }

void GLTest::SetUp() {
    ASSERT_NE(TestWindow(), nullptr) << "no OpenGL window: run under a display or xvfb-run";
    // The entry points must be loaded before Start copies them.
    LoadGLEntryPoints(&PlatformWindow::GLEntryPoint);
    GLCallLog::Start();
    device = std::make_unique<DrawingOpenGL>(&PlatformWindow::GLEntryPoint, &GLCallLog::Table());
    // Drops the calls made during construction.
    GLCallLog::Clear();
}

void GLTest::TearDown() { device.reset(); }
