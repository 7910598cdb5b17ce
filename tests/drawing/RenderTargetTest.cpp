// Offscreen render targets on the real driver: orientation of the read-back
// picture, the resolve of a multisampled target, presenting into the window,
// and the sizes and sample counts a driver refuses.
#include "GLTestContext.h"
#include "LogCapture.h"

#include "drawing/DrawingMessages.h"
#include "drawing/DrawingNull.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using RenderTargets = GLTest;

// Draws a triangle over the half of the target below its rising diagonal,
// white on black, with the fixed pipeline of the compatibility context.
void DrawHalfTriangle(DrawingOpenGL& device, int width, int height) {
    device.SetViewport(0, 0, width, height, 0.0f, 1.0f);
    device.Clear(true, true, 0x000000);
    glUseProgram(0);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glEnd();
}

// Pixels whose red is neither 0 nor 255: edge pixels that got a share of
// their samples covered.
int PartlyCovered(const std::vector<unsigned char>& rgb) {
    int count = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        count += rgb[i] != 0 && rgb[i] != 255;
    return count;
}

TEST_F(RenderTargets, ReadBackStartsWithTheTopRow) {
    std::unique_ptr<RenderTarget> target = device->CreateRenderTarget(8, 6, 1);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Width(), 8);
    EXPECT_EQ(target->Height(), 6);
    EXPECT_EQ(target->Samples(), 1);
    target->Bind();
    device->SetViewport(0, 0, 8, 6, 0.0f, 1.0f);
    device->Clear(true, true, 0x0000ff);
    // OpenGL's rows count from the bottom: paint the upper two rows red.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 4, 8, 2);
    device->Clear(true, false, 0xff0000);
    glDisable(GL_SCISSOR_TEST);

    std::vector<unsigned char> rgb;
    target->ReadRGB(rgb);
    ASSERT_EQ(rgb.size(), 8u * 6u * 3u);
    for (int y = 0; y < 6; ++y) {
        const unsigned char* pixel = &rgb[static_cast<std::size_t>(y) * 8 * 3 + 3 * 3];
        EXPECT_EQ(pixel[0], y < 2 ? 255 : 0) << "row " << y;
        EXPECT_EQ(pixel[1], 0) << "row " << y;
        EXPECT_EQ(pixel[2], y < 2 ? 0 : 255) << "row " << y;
    }
}

TEST_F(RenderTargets, MultisamplingSmoothsEdgesAndOneSampleDoesNot) {
    std::vector<unsigned char> single, multi;
    std::unique_ptr<RenderTarget> plain = device->CreateRenderTarget(32, 32, 1);
    ASSERT_NE(plain, nullptr);
    plain->Bind();
    DrawHalfTriangle(*device, 32, 32);
    plain->ReadRGB(single);

    std::unique_ptr<RenderTarget> smooth = device->CreateRenderTarget(32, 32, 4);
    ASSERT_NE(smooth, nullptr);
    EXPECT_EQ(smooth->Samples(), 4);
    smooth->Bind();
    DrawHalfTriangle(*device, 32, 32);
    smooth->ReadRGB(multi);

    EXPECT_EQ(PartlyCovered(single), 0);
    // Every pixel the diagonal crosses is shared; the resolve gives the mean.
    EXPECT_GE(PartlyCovered(multi), 16);
    // Away from the edge both agree: lower right lit, upper left dark.
    EXPECT_EQ(multi[(31 * 32 + 28) * 3], 255);
    EXPECT_EQ(multi[(2 * 32 + 3) * 3], 0);
    EXPECT_EQ(single[(31 * 32 + 28) * 3], 255);
    // Reading leaves the target bound: drawing again changes its picture.
    device->Clear(true, true, 0x00ff00);
    smooth->ReadRGB(multi);
    EXPECT_EQ(multi[1], 255);
}

TEST_F(RenderTargets, PresentCopiesThePictureIntoTheWindowAtAnOffset) {
    std::unique_ptr<RenderTarget> target = device->CreateRenderTarget(16, 8, 4);
    ASSERT_NE(target, nullptr);
    target->Bind();
    device->SetViewport(0, 0, 16, 8, 0.0f, 1.0f);
    device->Clear(true, true, 0xff0000);

    // What the window held before is gone, bars included; the device's
    // clear colour stays what it set.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    device->Clear(true, true, 0x00ff00);
    target->Present(10, 20);
    GLfloat clearColour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    EXPECT_EQ(clearColour[1], 1.0f);
    GLint bound = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    glReadBuffer(GL_BACK);
    unsigned char inside[4] = {}, left[4] = {}, above[4] = {};
    glReadPixels(10, 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    glReadPixels(9, 20, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
    glReadPixels(25, 28, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, above);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(left[0] + left[1], 0);
    EXPECT_EQ(above[0] + above[1], 0);
}

TEST_F(RenderTargets, SizesBeyondTheDriverAreRefused) {
    struct Case {
        int width, height, samples;
    };
    for (const Case& c : {Case{0, 8, 1}, Case{8, -1, 1}, Case{100000, 8, 1}, Case{8, 8, 0}}) {
        LogCapture log;
        EXPECT_EQ(device->CreateRenderTarget(c.width, c.height, c.samples), nullptr)
            << c.width << "x" << c.height << " " << c.samples;
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogError);
    }
    DrawingNull none;
    EXPECT_EQ(none.CreateRenderTarget(8, 8, 1), nullptr);
}

TEST_F(RenderTargets, MoreSamplesThanTheDriverGivesAreLoweredToItsMostWithOneWarning) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    ASSERT_GE(maxSamples, 1);
    LogCapture log;
    const std::unique_ptr<RenderTarget> target = device->CreateRenderTarget(8, 8, static_cast<int>(maxSamples) * 2);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Samples(), maxSamples);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{MessageLine(DrawingMessages::SamplesLowered, static_cast<int>(maxSamples) * 2,
                                                   static_cast<int>(maxSamples))});
}

}  // namespace
