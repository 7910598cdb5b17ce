#pragma once
// Golden-image comparison for any test that checks pictures against
// references kept in the tree, with a tolerance so that a driver's rounding
// on another machine passes and a real change does not: a pixel differs
// when one of its channels is more than GoldenChannelTolerance away, and a
// picture fails when more than GoldenPixelShare of its pixels differ.
//
// On failure MatchesGolden writes NAME-actual.png (the picture made) and
// NAME-diff.png (differing pixels in bright magenta over a dimmed copy of
// the reference) into a folder of the build and names both in its message.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

constexpr int GoldenChannelTolerance = 2;   // out of 255
constexpr double GoldenPixelShare = 0.001;  // 0.1 %

// R, G, B bytes, top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* At(int x, int y) const { return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
    static RgbImage FromRgba(int width, int height, const std::vector<unsigned char>& rgba);
};

// An empty image when the file cannot be read as a PNG.
RgbImage ReadPngImage(const std::filesystem::path& path);
// False when the file cannot be written.
bool WritePngImage(const std::filesystem::path& path, const RgbImage& image);

struct GoldenComparison {
    bool sameSize = false;
    int differing = 0;  // pixels
    int total = 0;      // pixels
    int largest = 0;    // the largest channel difference, 0 to 255

    bool Passes() const { return sameSize && differing <= static_cast<int>(total * GoldenPixelShare); }
};

GoldenComparison CompareToGolden(const RgbImage& actual, const RgbImage& golden);

// Differing pixels magenta, the rest the reference at a third of its brightness.
RgbImage DiffPicture(const RgbImage& actual, const RgbImage& golden);

// Compares with the PNG at golden; on failure writes the actual and the diff
// picture into failures/ as NAME-actual.png and NAME-diff.png, NAME being
// the golden's file name without ".png".
::testing::AssertionResult MatchesGolden(const RgbImage& actual, const std::filesystem::path& golden,
                                         const std::filesystem::path& failures);
