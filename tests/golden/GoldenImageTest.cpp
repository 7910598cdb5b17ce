// The golden comparison's tolerance and what it leaves behind on failure.

#include "GoldenImage.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A uniform image: width × height pixels of three bytes each, all set to level.
RgbImage Grey(int width, int height, unsigned char level) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.rgb.assign(static_cast<std::size_t>(width) * height * 3, level);
    return image;
}

// A channel counts as differing only when it is more than 2 off, and the comparison passes while
// at most a tenth of a percent of the pixels differ, which is 2 of 2000. largest is the greatest
// channel difference, here 100 for 0 against 100. A third differing pixel, a size mismatch or an
// empty golden fails.
TEST(GoldenImage, AChannelMoreThanTwoAwayDiffersAndATenthOfAPercentPasses) {
    const RgbImage golden = Grey(100, 20, 100);  // 2000 pixels: 2 may differ
    RgbImage actual = golden;
    actual.rgb[0] = 102;  // within the tolerance
    actual.rgb[4] = 98;
    EXPECT_EQ(CompareToGolden(actual, golden).differing, 0);
    actual.rgb[3 * 10 + 2] = 103;  // a blue 3 away
    actual.rgb[3 * 20] = 0;
    GoldenComparison comparison = CompareToGolden(actual, golden);
    EXPECT_EQ(comparison.differing, 2);
    EXPECT_EQ(comparison.largest, 100);
    EXPECT_TRUE(comparison.Passes());
    actual.rgb[3 * 30 + 1] = 255;
    EXPECT_FALSE(CompareToGolden(actual, golden).Passes());
    EXPECT_FALSE(CompareToGolden(Grey(100, 19, 100), golden).Passes());
    EXPECT_FALSE(CompareToGolden(golden, RgbImage{}).Passes());
}

TEST(GoldenImage, AFailureWritesTheActualAndTheDiffPictureAndNamesThem) {
    const ScratchFolder dir("golden-image");
    const RgbImage golden = Grey(8, 4, 90);
    ASSERT_TRUE(WritePngImage(dir / "grey.png", golden));
    EXPECT_TRUE(MatchesGolden(golden, dir / "grey.png", dir / "failed"));
    // A match leaves the failure folder uncreated.
    EXPECT_FALSE(fs::exists(dir / "failed"));

    RgbImage actual = golden;
    // In an 8-wide image, pixel (1, 1) is pixel 9, which starts at byte 27.
    actual.rgb[3 * 9] = 200;  // pixel (1, 1)
    const ::testing::AssertionResult result = MatchesGolden(actual, dir / "grey.png", dir / "failed");
    EXPECT_FALSE(result);
    const std::string message = result.message();
    // The message counts the differing pixels against the total and names the golden and both
    // files written into the failure folder, NAME-actual.png and NAME-diff.png.
    EXPECT_NE(message.find("1 of 32 pixels differ from " + (dir / "grey.png").string()), std::string::npos) << message;
    EXPECT_NE(message.find((dir / "failed" / "grey-actual.png").string()), std::string::npos) << message;
    EXPECT_NE(message.find((dir / "failed" / "grey-diff.png").string()), std::string::npos) << message;
    EXPECT_EQ(ReadPngImage(dir / "failed" / "grey-actual.png").rgb, actual.rgb);
    const RgbImage diff = ReadPngImage(dir / "failed" / "grey-diff.png");
    ASSERT_EQ(diff.rgb.size(), golden.rgb.size());
    EXPECT_EQ(diff.rgb[3 * 9], 255);  // magenta where it differs
    EXPECT_EQ(diff.rgb[3 * 9 + 1], 0);
    EXPECT_EQ(diff.rgb[3 * 9 + 2], 255);
    EXPECT_EQ(diff.rgb[0], 30);  // a third of the reference elsewhere

    // A golden that cannot be read fails too.
    EXPECT_FALSE(MatchesGolden(actual, dir / "missing.png", dir / "failed"));
}

}  // namespace
