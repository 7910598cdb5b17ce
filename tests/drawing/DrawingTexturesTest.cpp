// Texture creation and upload through the device, read back from OpenGL.
#include "GLTestContext.h"
#include "GuardedBytes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Level 0 of the bound texture as floats, RGBA order.
std::vector<float> ReadBack(unsigned int texture, int width, int height) {
    // One float per channel for each texel, since the read asks for RGBA as GL_FLOAT; the function
    // binds the texture itself and leaves it bound on the active unit.
    std::vector<float> rgba(static_cast<std::size_t>(width * height * 4));
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are written back to back with no padding, so the vector's size matches what the driver
    // writes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, rgba.data());
    return rgba;
}

// Builds IEEE half-precision bits from frexp. For example, 0.5 gives mantissa 0.5 and exponent 0,
// so the bits are (0 - 1 + 15) << 10 = 0x3800 with a zero fraction; 1 gives 0x3C00 and 2 gives
// 0x4000. The fraction bits come from truncation.
std::uint16_t Half(float value) {
    // Exact for the values used here: 0, 0.5, 0.25, 1, 2.
    if (value == 0)
        return 0;
    int exponent = 0;
    float mantissa = std::frexp(value, &exponent);  // value = mantissa * 2^exponent, mantissa in [0.5, 1)
    // frexp's mantissa lies in [0.5, 1) while the half format's lies in [1, 2), so the exponent
    // drops by one before the bias of 15 is added.
    auto bits = static_cast<std::uint16_t>((exponent - 1 + 15) << 10);
    // Doubling gives [1, 2); removing the implicit leading 1 and scaling by 1024 fills the 10
    // fraction bits.
    bits |= static_cast<std::uint16_t>((mantissa * 2 - 1) * 1024);
    return bits;
}

}  // namespace

using DeviceTextures = GLTest;

// Two pixels; each pixel's channels arrive as B, G, R, A.
TEST_F(DeviceTextures, UploadsEveryFormatReadingExactlyItsPixelSize) {
    const float expected[8] = {0.25f, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f};  // RGBA RGBA
    // Picks channels 2, 1, 0, 3 of each expected pixel, so pixel 0 becomes 1.0, 0.5, 0.25, 0.0.
    // The element type comes from what the converter returns.
    auto bgra = [&](auto convert) {
        using T = decltype(convert(0.0f));
        std::vector<T> out;
        for (int p = 0; p < 2; ++p)
            for (int c : {2, 1, 0, 3})
                out.push_back(convert(expected[p * 4 + c]));
        return out;
    };
    // Rounds to the nearest step: 0.25 * 255 + 0.5 = 64.25 becomes 64, which reads back as about
    // 0.251, inside the 1/255 tolerance.
    auto unorm8 = bgra([](float v) { return static_cast<std::uint8_t>(v * 255 + 0.5f); });
    auto unorm16 = bgra([](float v) { return static_cast<std::uint16_t>(v * 65535 + 0.5f); });
    auto half = bgra([](float v) { return Half(v); });
    auto full = bgra([](float v) { return v; });
    struct Case {
        TextureFormat format;
        const void* data;
        std::size_t size;
        float tolerance;
    };
    // Sizes are in bytes, the element count times the element width; every vector holds 8
    // elements. Half and float store these values exactly, so their tolerance is zero.
    const Case cases[] = {
        {TextureFormatRGBA8, unorm8.data(), unorm8.size(), 1.0f / 255},
        {TextureFormatRGBA16, unorm16.data(), unorm16.size() * 2, 1.0f / 65535},
        {TextureFormatRGBA16F, half.data(), half.size() * 2, 0.0f},
        {TextureFormatRGBA32F, full.data(), full.size() * 4, 0.0f},
    };
    for (const Case& c : cases) {
        // The data must be exactly two pixels of this format, so the guard page starts right after
        // the second pixel and any over-read of the upload faults.
        ASSERT_EQ(c.size, 2u * static_cast<std::size_t>(BytesPerPixel(c.format)));
        GuardedBytes pixels(c.data, c.size);
        unsigned int texture = device->CreateTexture(2, 1, c.format);
        ASSERT_NE(texture, 0u);
        device->UploadTexture(texture, 2, 1, c.format, pixels.Data());
        std::vector<float> rgba = ReadBack(texture, 2, 1);
        // The extra 1e-6 keeps the exact formats from failing on float noise in the driver's
        // conversion.
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(rgba[i], expected[i], c.tolerance + 1e-6f) << "format " << c.format << " channel " << i;
        device->DeleteTexture(texture);
    }
    // Checked once, after all four formats, so an error raised by any case fails the test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The device was built on the recording table and the log was cleared in SetUp, so these counts
// come only from this CreateTexture.
TEST_F(DeviceTextures, CreateGivesStorageSamplingAndMipmaps) {
    unsigned int texture = device->CreateTexture(8, 4, TextureFormatRGBA16F);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(GLCallLog::Count("TexImage2D"), 1);
    EXPECT_EQ(GLCallLog::Count("GenerateMipmap"), 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 8);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &value);
    EXPECT_EQ(value, GL_RGBA16F);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR_MIPMAP_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_REPEAT);
    device->DeleteTexture(texture);
}

// Both methods must reject each value before touching OpenGL; texture name 1 is passed so the
// upload cannot stop early on a zero name. The log is cleared for each format, so a failure shows
// that format's calls.
TEST_F(DeviceTextures, UnknownFormatsMakeAndUploadNothing) {
    const std::uint8_t pixels[64] = {};
    for (TextureFormat format : {0, 5, -1, 1000}) {
        GLCallLog::Clear();
        EXPECT_EQ(device->CreateTexture(2, 2, format), 0u);
        device->UploadTexture(1, 2, 2, format, pixels);
        EXPECT_EQ(GLCallLog::Calls(), std::vector<std::string>{}) << format;
    }
}
