// The whole show, captured at 2 fps and 320x180, gives exactly the frames
// whose pixel hashes are listed in show-2fps-320x180.manifest: a change that
// should not alter the picture is checked against it, and one that alters it
// on purpose rewrites it:
//
//   VYN_WRITE_MANIFEST=1 ./tests/tools/vyn/test_vyn_capture --gtest_filter=ShowFrames.*
//
// A line is "frame-NNNNNN.png HASH": XXH3 (64 bits, hex) of the frame's RGBA
// pixels (alpha 255), rows top first.

#include "VynProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <xxhash.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Arguments every capture of the manifest's frames takes besides --data and
// --out.
const char* const CaptureArguments = "--fps 2 --size 320x180";

std::string PixelHash(const Image& image) {
    std::vector<unsigned char> rgba;
    rgba.reserve(image.rgb.size() / 3 * 4);
    for (std::size_t i = 0; i < image.rgb.size(); i += 3)
        rgba.insert(rgba.end(), {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2], 255});
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(XXH3_64bits(rgba.data(), rgba.size())));
    return hex;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

}  // namespace

TEST(ShowFrames, AreTheOnesInTheManifest) {
    const fs::path dir = fs::temp_directory_path() / ("vyn-show-frames-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const ToolRun run = RunVyn("capture --data '" + std::string(VYN_DATA_DIR) + "' --out '" +
                                   (dir / "frames").string() + "' " + CaptureArguments,
                               dir);
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> frames;
    for (const auto& entry : fs::directory_iterator(dir / "frames"))
        frames.push_back(entry.path().filename().string());
    std::sort(frames.begin(), frames.end());
    std::string manifest;
    for (const std::string& frame : frames)
        manifest += frame + " " + PixelHash(ReadPng(dir / "frames" / frame)) + "\n";
    fs::remove_all(dir);

    if (std::getenv("VYN_WRITE_MANIFEST") != nullptr) {
        std::ofstream(VYN_SHOW_MANIFEST, std::ios::binary | std::ios::trunc) << manifest;
        GTEST_SKIP() << "wrote " << VYN_SHOW_MANIFEST;
    }
    const std::vector<std::string> expected = Lines(Slurp(VYN_SHOW_MANIFEST));
    const std::vector<std::string> actual = Lines(manifest);
    ASSERT_EQ(actual.size(), expected.size()) << "frames captured";
    int differing = 0;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i] && ++differing <= 10)
            ADD_FAILURE() << "show time " << static_cast<double>(i) / 2.0 << " s: " << actual[i] << ", expected "
                          << expected[i];
    EXPECT_EQ(differing, 0) << "frames differ from the manifest";
}
