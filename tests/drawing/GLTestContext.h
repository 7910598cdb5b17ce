#pragma once
// A hidden window with a real OpenGL context, opened once per test program
// and current for every test, and a fixture that gives each test a fresh
// device whose calls are written to GLCallLog.

#include "DriverGL.h"
#include "GLCallLog.h"

#include "drawing/DrawingOpenGL.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <memory>

// The program's window; null when none could be opened.
PlatformWindow* TestWindow();

// glGetIntegerv of one value, straight from the driver.
GLint GLInteger(GLenum name);

// Makes no context current until destroyed (then the test window's again).
class NoCurrentContext {
public:
    NoCurrentContext();
    ~NoCurrentContext();

private:
    void* window;
    void* context;
};

class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Constructed through the recording table; the log is cleared after
    // construction.
    std::unique_ptr<DrawingOpenGL> device;
};
