// Start and stop of the process-wide device and resource manager.
#include "GLTestContext.h"

#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"

TEST(Engine, StartsTheDeviceAndResourcesAndStopsBoth) {
    ASSERT_NE(TestWindow(), nullptr) << "no OpenGL window: run under a display or xvfb-run";
    EXPECT_TRUE(StartEngine(&PlatformWindow::GLEntryPoint));
    ASSERT_NE(dynamic_cast<DrawingOpenGL*>(Device), nullptr);
    ASSERT_NE(Resources, nullptr);

    VertexBuffer* buffer = Resources->CreateVertexBuffer();
    buffer->SetFormat(Resources->GetVertexFormat(1), 4);
    unsigned int name = buffer->GpuBuffer();
    EXPECT_TRUE(glIsBuffer(name));
    StopEngine();
    EXPECT_EQ(Device, nullptr);
    EXPECT_EQ(Resources, nullptr);
    EXPECT_FALSE(glIsBuffer(name));  // released through the device before it went
    StopEngine();                    // nothing left to stop
}

TEST(Engine, WithoutACurrentContextSaysItDidNotStart) {
    ASSERT_NE(TestWindow(), nullptr) << "no OpenGL window: run under a display or xvfb-run";
    {
        NoCurrentContext none;
        EXPECT_FALSE(StartEngine(&PlatformWindow::GLEntryPoint));
        EXPECT_NE(Device, nullptr);  // made all the same, for StopEngine
        StopEngine();
    }
    EXPECT_TRUE(StartEngine(&PlatformWindow::GLEntryPoint));
    StopEngine();
}
