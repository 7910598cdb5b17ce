// `vyn capture` under what a user's machine may bring: OpenGL's debug mode,
// and a data folder whose name is not ASCII (or not even UTF-8) in the plain
// "C" locale.

#include "LogCapture.h"
#include "ScratchFolder.h"
#include "VynProcess.h"
#include "base/BaseMessages.h"
#include "base/Utf8.h"
#include "drawing/DrawingMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CaptureEnvironment : public ::testing::Test {
protected:
    ScratchFolder dir{"capture-environment"};
};

}  // namespace

// Every part draws a few frames with every OpenGL call checked: the driver
// finds nothing to complain about.
TEST_F(CaptureEnvironment, EveryPartDrawsWithoutAnOpenGLErrorInDebugMode) {
    const ToolRun run =
        RunVyn("capture --data '" + std::string(VYN_DATA_DIR) + "' --from 57 --to 112 --fps 1 --size 64x36 --out '" +
                   (dir / "frames").string() + "'",
               dir, "VYN_GL_DEBUG=1 SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(run.status, 0) << run.err;
    int on = 0;
    for (const std::string& line : Lines(run.err)) {
        if (line.rfind(MessagePrefix(DrawingMessages::GLDebugModeOn), 0) == 0)
            ++on;
        else
            EXPECT_EQ(line.rfind("[GLDebug::", 0), std::string::npos) << line;
    }
    EXPECT_EQ(on, 1) << "the debug mode was not on";
}

// Names are bytes: a folder name outside ASCII, with a byte that is not UTF-8
// in it, opens in the "C" locale, and the log shows it as valid UTF-8.
TEST_F(CaptureEnvironment, ADataFolderNameOutsideAsciiOpensInTheCLocale) {
    const std::string name = "d\xC3\xA4t\xC3\xA4-\xFF";
    fs::create_directory_symlink(VYN_DATA_DIR, dir / name);
    const ToolRun run = RunVyn("capture --data '" + (dir / name).string() +
                                   "' --from 65 --to 66 --fps 1 --size 64x36 --out '" + (dir / "frames").string() + "'",
                               dir, "LC_ALL=C LANG=C");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir / "frames" / "frame-000000.png"));
    EXPECT_EQ(FindInvalidUtf8(run.err), std::string::npos);
    // The byte that is not UTF-8 is shown escaped.
    const std::string shown = (dir / "d\xC3\xA4t\xC3\xA4-\\xFF" / "julia.vyn").string();
    EXPECT_NE(run.err.find(MessageLine(BaseMessages::ReadingFileDone, shown.c_str()) + "\n"), std::string::npos)
        << run.err;
}
