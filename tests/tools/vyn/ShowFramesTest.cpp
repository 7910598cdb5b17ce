// The whole show, captured at 2 fps and 320x180 without multisampling, gives
// exactly the frames of show-2fps-320x180.manifest: a change that should not
// alter the picture is checked against it. A change that alters it on
// purpose writes it again, from build/:
//
//   ./tools/vyn/vyn capture --out /tmp/frames --fps 2 --size 320x180 --msaa 1
//       --manifest ../tests/tools/vyn/show-2fps-320x180.manifest

#include "ScratchFolder.h"
#include "VynProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

TEST(ShowFrames, AreTheOnesInTheManifest) {
    const ScratchFolder dir("show-frames");
    const ToolRun run =
        RunVyn("capture --data '" + std::string(VYN_DATA_DIR) + "' --out '" + (dir / "frames").string() +
                   "' --fps 2 --size 320x180 --msaa 1 --manifest '" + (dir / "show.manifest").string() + "'",
               dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> actual = Lines(Slurp(dir / "show.manifest"));

    const std::vector<std::string> expected = Lines(Slurp(VYN_SHOW_MANIFEST));
    ASSERT_EQ(actual.size(), expected.size()) << "lines of the manifest";
    ASSERT_EQ(actual.front(), expected.front()) << "the manifest's settings";
    int differing = 0;
    for (std::size_t i = 1; i < actual.size(); ++i)
        if (actual[i] != expected[i] && ++differing <= 10)
            ADD_FAILURE() << "captured \"" << actual[i] << "\", the manifest has \"" << expected[i] << "\"";
    EXPECT_EQ(differing, 0) << "frames differ from the manifest";
}
