// The drawing device's OpenGL debug mode, against the real driver.
#include "GLTestContext.h"
#include "LogCapture.h"

#include "drawing/DrawingOpenGL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

struct DebugMode {
    explicit DebugMode(const char* value) { setenv("VYN_GL_DEBUG", value, 1); }
    ~DebugMode() { unsetenv("VYN_GL_DEBUG"); }
};

bool HasLineWith(const LogCapture& log, LogLevel level, const std::string& text) {
    for (const CapturedLine& line : log.Lines())
        if (line.level == level && line.utf8.find(text) != std::string::npos)
            return true;
    return false;
}

}  // namespace

using GLDebugTest = GLTest;

// Calls the driver refuses become error lines that name the call.
TEST_F(GLDebugTest, EveryRefusedCallIsReportedWithItsName) {
    DebugMode on("1");
    LogCapture log;
    DrawingOpenGL checked(&PlatformWindow::GLEntryPoint);
    EXPECT_TRUE(HasLineWith(log, LogInfo, "OpenGL debug mode on"));
    log.Clear();

    checked.DrawInstanced(-1, PrimitiveTriangles, 1);  // a negative count
    EXPECT_TRUE(HasLineWith(log, LogError, "glDrawArraysInstanced: ")) << ::testing::PrintToString(log.Texts());
    const int afterDraw = log.Count(LogError);

    const unsigned int texture = checked.CreateTexture(1 << 20, 1, TextureFormatRGBA8);  // beyond any limit
    EXPECT_TRUE(HasLineWith(log, LogError, "glTexImage2D: ")) << ::testing::PrintToString(log.Texts());
    EXPECT_GT(log.Count(LogError), afterDraw);
    checked.DeleteTexture(texture);

    log.Clear();
    checked.Clear(true, true, 0);  // a call the driver accepts
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Texts());
}

TEST_F(GLDebugTest, OffUnlessAskedFor) {
    // The test program's context outlives its devices and may still carry an
    // earlier debug device's setting; a program makes one device.
    glDisable(GL_DEBUG_OUTPUT);
    for (const char* value : {"", "0"}) {
        DebugMode off(value);
        LogCapture log;
        DrawingOpenGL plain(&PlatformWindow::GLEntryPoint);
        plain.DrawInstanced(-1, PrimitiveTriangles, 1);
        EXPECT_FALSE(HasLineWith(log, LogInfo, "OpenGL debug mode on"));
        EXPECT_EQ(log.Count(LogError), 0) << ::testing::PrintToString(log.Texts());
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}
