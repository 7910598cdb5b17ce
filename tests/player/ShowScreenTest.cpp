// The show's picture on screens of other shapes: the 16:9 rectangle that
// fits, and the picture copied into the middle of the window with black bars.
#include "ShowFixture.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "player/ShowScreen.h"
#include "DriverGL.h"


namespace {

TEST(FitPicture, KeepsSixteenByNineInTheMiddle) {
    struct Case {
        int width, height;
        PictureRect expected;
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},      // the show's own shape
        {1920, 1080, {0, 0, 1920, 1080}},    // larger, same shape
        {1280, 1024, {0, 152, 1280, 720}},   // 5:4: bars above and below
        {2560, 1080, {320, 0, 1920, 1080}},  // 21:9: bars left and right
        {1366, 768, {0, 0, 1365, 768}},      // a pixel short: whole pixels only
        {100, 101, {0, 22, 100, 56}},        // odd leftover: the extra pixel goes to the top bar
        {0, 720, {0, 0, 0, 0}},
        {1280, -1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PictureRect got = FitPicture(c.width, c.height);
        EXPECT_EQ(got.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(got.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(got.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(got.height, c.expected.height) << c.width << "x" << c.height;
    }
}

// The fixture opens the window (64 x 64) and the engine.
using ShowScreenOnWindow = ShowFixture;

TEST_F(ShowScreenOnWindow, PicturesGoBetweenBlackBarsAtTheFittedSize) {
    ShowScreen screen(4);
    ASSERT_TRUE(screen.Prepare(64, 64));
    EXPECT_EQ(screen.Samples(), 4);
    EXPECT_EQ(screen.Frame().width, 64);
    EXPECT_EQ(screen.Frame().height, 36);
    Device->Clear(true, true, 0xff0000);
    screen.Present();

    unsigned char window[64 * 64 * 4];
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, window);
    // Rows 14 to 49 (from the bottom) hold the picture; the rest are bars.
    for (int y : {0, 13, 14, 31, 49, 50, 63}) {
        const unsigned char* pixel = &window[(y * 64 + 40) * 4];
        const bool inside = y >= 14 && y <= 49;
        EXPECT_EQ(pixel[0], inside ? 255 : 0) << "row " << y;
    }

    // A window of another shape gets a picture of another size.
    ASSERT_TRUE(screen.Prepare(32, 64));
    EXPECT_EQ(screen.Picture().width, 32);
    EXPECT_EQ(screen.Picture().height, 18);
    EXPECT_EQ(screen.Frame().height, 18);
}

}  // namespace
