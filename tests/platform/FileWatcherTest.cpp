// Saves seen through inotify on real files: once each, and only when the
// file is complete.

#include "platform/FileWatcher.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr double Settle = FileWatcher::DefaultSettleSeconds;
constexpr double JustPast = Settle * 1.01;  // a settle time, free of rounding

class FileWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        watcher = FileWatcher::Watch(dir.Path().string());
        ASSERT_NE(watcher, nullptr);
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Save(const std::string& name, const std::string& text) { std::ofstream(Path(name)) << text; }

    // The time is the test's own: the kernel's queue is filled as each call
    // returns, so only the settle time needs a clock, and this one is exact.
    double now = 100.0;
    ScratchFolder dir{"watch-test"};
    std::unique_ptr<FileWatcher> watcher;
};

}  // namespace

TEST_F(FileWatcherTest, AFileWrittenInPiecesIsReportedOnceAfterItIsClosed) {
    const int fd = ::open(Path("quibo.vyn").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "{\"nodes\"", 8), 8);
    EXPECT_EQ(watcher->Poll(now), Names{});
    ASSERT_EQ(::write(fd, ": []}", 5), 5);
    now += 10 * Settle;  // still open: never reported, however long it takes
    EXPECT_EQ(watcher->Poll(now), Names{});
    ::close(fd);
    EXPECT_EQ(watcher->Poll(now), Names{});  // closed, not yet settled
    now += JustPast;
    EXPECT_EQ(watcher->Poll(now), Names{"quibo.vyn"});
    now += 10 * Settle;
    EXPECT_EQ(watcher->Poll(now), Names{});
}

TEST_F(FileWatcherTest, SeveralOpensWithinTheSettleTimeAreOneSave) {
    // Each step is seen by the poll that follows it, as by the next frame.
    Save("gomb.vyn", "");  // truncate, as some editors do first
    EXPECT_EQ(watcher->Poll(now), Names{});
    now += Settle / 2;
    std::ofstream(Path("gomb.vyn"), std::ios::app) << "{\"nodes\":";
    EXPECT_EQ(watcher->Poll(now), Names{});
    now += Settle / 2;
    std::ofstream(Path("gomb.vyn"), std::ios::app) << " []}";
    EXPECT_EQ(watcher->Poll(now), Names{});
    now += Settle / 2;
    EXPECT_EQ(watcher->Poll(now), Names{});
    now += JustPast - Settle / 2;
    EXPECT_EQ(watcher->Poll(now), Names{"gomb.vyn"});
    EXPECT_EQ(watcher->Poll(now + 1.0), Names{});
}

TEST_F(FileWatcherTest, ASaveThroughARenameIsReportedUnderItsOwnNameOnly) {
    Save("julia.vyn", "old");
    EXPECT_EQ(watcher->Poll(now), Names{});
    now += 1.0;
    EXPECT_EQ(watcher->Poll(now), Names{"julia.vyn"});

    // An editor's save: write a temporary file, then rename it over the
    // document (and, like vim, keep a backup that it deletes afterwards).
    Save(".julia.vyn.tmp", "new");
    fs::rename(Path("julia.vyn"), Path("julia.vyn~"));
    fs::rename(Path(".julia.vyn.tmp"), Path("julia.vyn"));
    fs::remove(Path("julia.vyn~"));
    EXPECT_EQ(watcher->Poll(now), Names{});
    now += JustPast;
    EXPECT_EQ(watcher->Poll(now), Names{"julia.vyn"});
    EXPECT_EQ(watcher->Poll(now + 1.0), Names{});
}

TEST_F(FileWatcherTest, EachSavedFileIsReportedAndSubdirectoriesAreNot) {
    Save("a.vyn", "1");
    Save("b.vyn", "2");
    fs::create_directories(dir / "sub");
    std::ofstream((dir / "sub" / "c.vyn").string()) << "3";
    EXPECT_EQ(watcher->Poll(now), Names{});
    now += JustPast;
    EXPECT_EQ(watcher->Poll(now), (Names{"a.vyn", "b.vyn"}));
}

TEST_F(FileWatcherTest, AFolderAskedForIsReportedByItsPathFromTheDirectory) {
    fs::create_directories(dir / "stubs/style");
    ASSERT_TRUE(watcher->AddFolder("stubs/style"));
    ASSERT_TRUE(watcher->AddFolder("stubs/style"));  // once is enough
    EXPECT_FALSE(watcher->AddFolder("missing"));
    std::ofstream((dir / "stubs/style/turns.glsl").string()) << "3";
    std::ofstream((dir / "stubs/tunnel.glsl").string()) << "4";  // its folder not asked for
    Save("a.vyn", "1");
    EXPECT_EQ(watcher->Poll(now), Names{});
    now += JustPast;
    EXPECT_EQ(watcher->Poll(now), (Names{"a.vyn", "stubs/style/turns.glsl"}));
}

TEST(FileWatcher, AMissingDirectoryCannotBeWatched) { EXPECT_EQ(FileWatcher::Watch("/no/such/directory"), nullptr); }
