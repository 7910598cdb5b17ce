// Frame manifests: the same twice, ranges joining into the whole, written
// without keeping the frames, and --verify passing on the same show and
// naming the first frame that differs.

#include "CaptureFixture.h"
#include "LogCapture.h"
#include "tools/vyn/VynMessages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string Settings = " --fps 4 --size 64x36 --msaa 2";

TEST_F(VynCapture, ManifestsAreTheSameTwiceAndRangesJoinIntoTheWhole) {
    ASSERT_EQ(
        Capture("--from 59 --to 61" + Settings + " --out " + Quoted("a") + " --manifest " + Quoted("a.txt")).status, 0);
    ASSERT_EQ(
        Capture("--from 59 --to 61" + Settings + " --out " + Quoted("b") + " --manifest " + Quoted("b.txt")).status, 0);
    const std::string whole = Slurp(dir / "a.txt");
    EXPECT_EQ(whole, Slurp(dir / "b.txt"));

    const std::vector<std::string> lines = Lines(whole);
    ASSERT_EQ(lines.size(), 9u) << whole;
    EXPECT_EQ(lines[0], "vyn-manifest 1 size 64x36 msaa 2 fps 4");
    // Frame 236 of the show at 4 fps is at 59 s; hashes are 16 hex digits.
    EXPECT_EQ(lines[1].rfind("236 59 ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("237 59.25 ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[8].rfind("243 60.75 ", 0), 0u) << lines[8];
    EXPECT_EQ(lines[1].size(), std::string("236 59 ").size() + 16);
    // The scene changes at 60 s.
    EXPECT_NE(lines[4].substr(lines[4].rfind(' ')), lines[5].substr(lines[5].rfind(' ')));

    // Ranges made apart, even starting off the grid, join into the whole.
    ASSERT_EQ(
        Capture("--from 59 --to 59.6" + Settings + " --out " + Quoted("c") + " --manifest " + Quoted("c.txt")).status,
        0);
    ASSERT_EQ(
        Capture("--from 59.6 --to 61" + Settings + " --out " + Quoted("d") + " --manifest " + Quoted("d.txt")).status,
        0);
    const std::string second = Slurp(dir / "d.txt");
    EXPECT_EQ(Slurp(dir / "c.txt") + second.substr(second.find('\n') + 1), whole);
    // The frames of a range are the same pictures.
    EXPECT_EQ(Slurp(dir / "d" / "frame-000000.png"), Slurp(dir / "a" / "frame-000003.png"));
}

TEST_F(VynCapture, AManifestAloneHashesTheFramesWithoutKeepingThem) {
    ASSERT_EQ(Capture("--from 59 --to 60" + Settings + " --out " + Quoted("kept") + " --manifest " + Quoted("kept.txt"))
                  .status,
              0);
    ToolRun run = Capture("--from 59 --to 60" + Settings + " --manifest " + Quoted("alone.txt"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Slurp(dir / "alone.txt"), Slurp(dir / "kept.txt"));
    EXPECT_EQ(Files(dir), (std::vector<std::string>{"alone.txt", "kept", "kept.txt", "stderr.txt", "stdout.txt"}));

    run = Capture("--from 59 --to 60" + Settings + " --manifest -");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Slurp(dir / "kept.txt"));
}

TEST_F(VynCapture, VerifyPassesOnTheSameShowAndNamesTheFirstFrameThatDiffers) {
    ASSERT_EQ(
        Capture("--from 10 --to 11" + Settings + " --out " + Quoted("f") + " --manifest " + Quoted("m.txt")).status, 0);
    const std::string manifest = Slurp(dir / "m.txt");
    ToolRun run = Capture("--verify " + Quoted("m.txt"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "4 frames match " + (dir / "m.txt").string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "frames"));
    run = Capture("--verify - <" + Quoted("m.txt"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "4 frames match -\n");

    // Frame 42 (10.5 s) changed: the first of two changes is named.
    std::vector<std::string> lines = Lines(manifest);
    ASSERT_EQ(lines.size(), 5u);
    lines[3].replace(lines[3].size() - 16, 16, "0123456789abcdef");
    lines[4].replace(lines[4].size() - 16, 16, "fedcba9876543210");
    // A manifest joined with a plain cat repeats its first line: read as nothing.
    std::ofstream(dir / "changed.txt") << lines[0] << '\n'
                                       << lines[1] << '\n'
                                       << lines[2] << '\n'
                                       << lines[0] << '\n'
                                       << lines[3] << '\n'
                                       << lines[4] << '\n';
    run = Capture("--verify " + Quoted("changed.txt"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(FirstLine(run.out).rfind("frame 42 at 10.5 s differs: ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" rendered, 0123456789abcdef in "), std::string::npos) << run.out;

    // Not a manifest, or a stranger's broken one: refused with the line named.
    for (const std::string& text : {std::string("hello\n"), lines[0] + "\n" + "40 10 12345\n", lines[0] + "\n",
                                    std::string("vyn-manifest 1 size 0x36 msaa 2 fps 4\n") + lines[1] + "\n"}) {
        std::ofstream(dir / "bad.txt", std::ios::trunc) << text;
        run = Capture("--verify " + Quoted("bad.txt"));
        EXPECT_EQ(run.status, 2) << text;
        EXPECT_NE(run.err.find((dir / "bad.txt").string()), std::string::npos) << run.err;
    }
    EXPECT_NE(Capture("--verify " + Quoted("none.txt"))
                  .err.find(MessageLine(VynMessages::CannotReadManifest, (dir / "none.txt").string().c_str(),
                                        "No such file or directory") +
                            "\n"),
              std::string::npos);
}

}  // namespace
