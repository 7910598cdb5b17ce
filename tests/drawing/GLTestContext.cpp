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
    // The device's own rule: a context SDL made through EGL has no GLX, which
    // glewInit reports after it has loaded every entry point.
    const GLenum status = glewInit();
    ASSERT_TRUE(status == GLEW_OK || status == GLEW_ERROR_NO_GLX_DISPLAY)
        << reinterpret_cast<const char*>(glewGetErrorString(status));
    GLCallLog::Start();
    device = std::make_unique<DrawingOpenGL>(&GLCallLog::Table());
    GLCallLog::Clear();
}

void GLTest::TearDown() { device.reset(); }
