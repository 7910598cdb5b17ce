// The show against its golden frames: every frame in frames.txt rendered as
// `vyn capture` renders it (320x180, the default multisampling) and compared
// with its PNG, within the golden tolerance. And the comparison bites: a copy
// of the show with one stub's colour changed fails.

#include "GoldenFrames.h"
#include "GoldenImage.h"
#include "ScratchFolder.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "platform/Window.h"
#include "player/OffscreenShow.h"
#include "player/Timeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr int Width = 320;   // pixels
constexpr int Height = 180;  // pixels
constexpr int Samples = 4;   // vyn capture's default

const fs::path Goldens = VYN_GOLDEN_DIR;
const fs::path Failures = VYN_GOLDEN_FAILURES;

class GoldenShow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window = PlatformWindow::Open({64, 64, false, true}).release();
        if (window != nullptr && StartEngine(&PlatformWindow::GLEntryPoint))
            Device->ResetState();
    }

    // The show of a data folder as `vyn capture` makes it; null when its
    // timeline cannot be read or no part made.
    static std::unique_ptr<OffscreenShow> ShowOf(const fs::path& data) {
        const std::optional<Timeline> timeline = ReadTimeline((data / TimelineFileName).wstring());
        if (!timeline)
            return nullptr;
        return OffscreenShow::Create(*timeline, data.wstring(), Width, Height, Samples);
    }

    static RgbImage Render(OffscreenShow& show, float t) {
        RgbImage image;
        image.width = Width;
        image.height = Height;
        image.rgb = show.Render(t);
        return image;
    }

    static PlatformWindow* window;  // lives as long as the parts
};

PlatformWindow* GoldenShow::window = nullptr;

TEST_F(GoldenShow, EveryGoldenFrameMatches) {
    ASSERT_NE(window, nullptr) << "no OpenGL context";
    const std::vector<GoldenFrame> frames = ReadGoldenFrames(Goldens / "frames.txt");
    ASSERT_GE(frames.size(), 10u);
    std::unique_ptr<OffscreenShow> show = ShowOf(VYN_DATA_DIR);
    ASSERT_NE(show, nullptr);
    for (const GoldenFrame& frame : frames)
        EXPECT_TRUE(MatchesGolden(Render(*show, frame.time), Goldens / (frame.name + ".png"), Failures))
            << frame.name << " at " << frame.time << " s";
}

TEST_F(GoldenShow, AStubWithAnotherColourFails) {
    ASSERT_NE(window, nullptr) << "no OpenGL context";
    // The show's data with julia.vyn copied and its background's blue raised.
    const ScratchFolder data("golden");
    for (const auto& entry : fs::directory_iterator(VYN_DATA_DIR))
        if (entry.path().filename() != "julia.vyn")
            fs::create_symlink(entry.path(), data / entry.path().filename());
    std::ostringstream text;
    text << std::ifstream(fs::path(VYN_DATA_DIR) / "julia.vyn").rdbuf();
    std::string julia = text.str();
    const std::string colour = "vec3(0.05, 0.035, 0.12)";
    const std::size_t at = julia.find(colour);
    ASSERT_NE(at, std::string::npos) << "the julia document no longer holds " << colour;
    julia.replace(at, colour.size(), "vec3(0.05, 0.035, 0.22)");
    std::ofstream(data / "julia.vyn") << julia;

    std::unique_ptr<OffscreenShow> changed = ShowOf(data);
    ASSERT_NE(changed, nullptr);
    const RgbImage golden = ReadPngImage(Goldens / "julia-teal.png");
    const GoldenComparison comparison = CompareToGolden(Render(*changed, 66.5f), golden);
    EXPECT_TRUE(comparison.sameSize);
    EXPECT_FALSE(comparison.Passes()) << comparison.differing << " pixels differ";
}

}  // namespace
