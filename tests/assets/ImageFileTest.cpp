// Image files as textures hold them: B, G, R, A, rows from the bottom up;
// sizes checked before anything is decoded.

#include "AssetFiles.h"

#include "assets/ImageFile.h"

#include <gtest/gtest.h>

namespace {

// 2 x 2, top row red and green, bottom row blue and half-clear white.
const std::vector<unsigned char> Rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
const std::vector<unsigned char> BgraFromBottom = {255, 0, 0, 255, 255, 255, 255, 128, 0, 0, 255, 255, 0, 255, 0, 255};

TEST(ImageFile, PngBecomesBgraFromTheBottomRowUp) {
    std::string why;
    std::optional<DecodedImage> image = DecodeImage(PngFile(2, 2, Rgba), 16, why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->bgra, BgraFromBottom);
}

TEST(ImageFile, JpegKeepsItsColoursWithinItsLoss) {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < 8 * 8; ++i)
        rgba.insert(rgba.end(), {200, 100, 50, 255});
    std::string why;
    std::optional<DecodedImage> image = DecodeImage(JpegFile(8, 8, rgba), 16, why);
    ASSERT_TRUE(image) << why;
    ASSERT_EQ(image->bgra.size(), 8u * 8 * 4);
    EXPECT_NEAR(image->bgra[0], 50, 4);
    EXPECT_NEAR(image->bgra[1], 100, 4);
    EXPECT_NEAR(image->bgra[2], 200, 4);
    EXPECT_EQ(image->bgra[3], 255);
}

TEST(ImageFile, RefusesWhatItCannotOrShouldNotDecode) {
    std::string png = PngFile(2, 2, Rgba);
    std::string broken = png;
    broken.resize(broken.size() - 20);  // the image data cut short
    std::string wide = PngFile(17, 1, std::vector<unsigned char>(17 * 4, 9));
    struct Case {
        std::string bytes;
        std::string why;
    } cases[] = {
        {"GIF89a....", "is neither a PNG nor a JPEG image"},
        {"", "is neither a PNG nor a JPEG image"},
        {wide, "is 17x1 pixels, more than the driver's 16 a side"},
        {broken, "is a broken PNG image: "},
        {std::string("\xFF\xD8\xFF\xE0 not really", 15), "is a broken JPEG image: "},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(DecodeImage(c.bytes, 16, why)) << c.why;
        EXPECT_EQ(why.substr(0, c.why.size()), c.why);
    }
}

}  // namespace
