/*
 * Compiles stb_image and stb_image_write here, with their warnings silenced, to read and write RGB
 * pictures, and compares a picture with a stored reference. MatchesGolden loads the reference and
 * scores it with CompareToGolden. On failure it writes the actual picture and, when the sizes
 * agree, a DiffPicture, and names both in a message saying why the picture failed.
 */
#include "GoldenImage.h"

#include <algorithm>
#include <cstdlib>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

RgbImage RgbImage::FromRgba(int width, int height, const std::vector<unsigned char>& rgba) {
    RgbImage image;
    image.width = width;
    image.height = height;
    // Alpha is dropped, so every 4 input bytes become 3: 8 bytes of two pixels give 6. Trailing
    // bytes short of a whole pixel are ignored.
    image.rgb.resize(rgba.size() / 4 * 3);
    for (std::size_t i = 0, o = 0; i + 3 < rgba.size(); i += 4, o += 3)
        std::copy_n(&rgba[i], 3, &image.rgb[o]);
    return image;
}

RgbImage ReadPngImage(const fs::path& path) {
    RgbImage image;
    int channels = 0;
    // The last argument asks stb to convert any file to three channels, so rgb always holds width
    // * height * 3 bytes whatever the file's own channel count.
    unsigned char* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (pixels == nullptr)
        return {};
    image.rgb.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 3);
    stbi_image_free(pixels);
    return image;
}

bool WritePngImage(const fs::path& path, const RgbImage& image) {
    return stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) != 0;
}

GoldenComparison CompareToGolden(const RgbImage& actual, const RgbImage& golden) {
    GoldenComparison result;
    // total comes from the reference even when the sizes differ, so the failure message can still
    // quote it.
    result.total = golden.width * golden.height;
    result.sameSize = actual.width == golden.width && actual.height == golden.height &&
                      actual.rgb.size() == golden.rgb.size() && !golden.rgb.empty();
    if (!result.sameSize)
        return result;
    for (std::size_t i = 0; i < golden.rgb.size(); i += 3) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(actual.rgb[i + c] - golden.rgb[i + c]));
        result.largest = std::max(result.largest, worst);
        // A pixel counts only when its worst channel exceeds the tolerance: a difference of 3
        // counts, 2 does not.
        result.differing += worst > GoldenChannelTolerance;
    }
    return result;
}

RgbImage DiffPicture(const RgbImage& actual, const RgbImage& golden) {
    // Starting from a copy of the reference keeps its size and leaves any bytes past the shorter
    // picture unchanged.
    RgbImage diff = golden;
    for (std::size_t i = 0; i + 2 < diff.rgb.size() && i + 2 < actual.rgb.size(); i += 3) {
        bool differs = false;
        for (std::size_t c = 0; c < 3; ++c)
            differs |= std::abs(actual.rgb[i + c] - golden.rgb[i + c]) > GoldenChannelTolerance;
        for (std::size_t c = 0; c < 3; ++c)
            diff.rgb[i + c] = differs ? (c == 1 ? 0 : 255) : static_cast<unsigned char>(golden.rgb[i + c] / 3);
    }
    return diff;
}

::testing::AssertionResult MatchesGolden(const RgbImage& actual, const fs::path& golden, const fs::path& failures) {
    const RgbImage reference = ReadPngImage(golden);
    const GoldenComparison comparison = CompareToGolden(actual, reference);
    if (comparison.Passes())
        return ::testing::AssertionSuccess();

    std::error_code error;
    // The error_code form means a folder that cannot be made does not throw; the writes below then
    // fail and the diff line is left out.
    fs::create_directories(failures, error);
    const std::string name = golden.stem().string();
    const fs::path actualPath = failures / (name + "-actual.png");
    const fs::path diffPath = failures / (name + "-diff.png");
    WritePngImage(actualPath, actual);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (reference.rgb.empty())
        failure << "cannot read the golden picture " << golden.string();
    else if (!comparison.sameSize)
        failure << golden.string() << " is " << reference.width << "x" << reference.height << ", the picture "
                << actual.width << "x" << actual.height;
    else
        failure << comparison.differing << " of " << comparison.total << " pixels differ from " << golden.string()
                << " (at most " << static_cast<int>(comparison.total * GoldenPixelShare) << " may; the largest channel "
                << "difference is " << comparison.largest << ")";
    failure << "\n  actual: " << actualPath.string();
    // A diff is only made for pictures of the same size, and only named in the message when it was
    // actually written.
    if (comparison.sameSize && WritePngImage(diffPath, DiffPicture(actual, reference)))
        failure << "\n  diff:   " << diffPath.string();
    return failure;
}
