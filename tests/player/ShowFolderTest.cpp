// Where a program looks for the show when no folder is named.
#include "LogCapture.h"
#include "ScratchFolder.h"

#include "player/PlayerMessages.h"
#include "player/ShowFolder.h"
#include "player/Timeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The test runs in an empty working directory of its own.
class ShowFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        before = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override { fs::current_path(before); }

    fs::path before;
    ScratchFolder dir{"show-folder"};
};

}  // namespace

TEST_F(ShowFolderTest, TheWorkingDirectoryFirstThenBesideTheProgramThenTheInstall) {
    const std::vector<std::string> order = ShowFolder::SearchOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], "data");
    const fs::path program = fs::canonical("/proc/self/exe").parent_path();
    EXPECT_EQ(order[1], (program / "data").string());
    // Found from the program's own place, however the prefix was moved.
    EXPECT_TRUE(fs::path(order[2]).is_absolute()) << order[2];
    EXPECT_TRUE(order[2].ends_with("/share/vyn/example")) << order[2];
    EXPECT_EQ(order[2].find(".."), std::string::npos) << order[2];
}

TEST_F(ShowFolderTest, AFolderCountsOnlyWhenItHoldsATimeline) {
    LogCapture log;
    EXPECT_EQ(ShowFolder::Find(), "");
    const std::vector<std::string> order = ShowFolder::SearchOrder();
    const std::string searched = order[0] + ", " + order[1] + ", " + order[2];
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{MessageLine(PlayerMessages::NoShowFound, TimelineFileName, searched.c_str())}));

    fs::create_directories("data/timeline.json");  // a folder by that name is no timeline
    EXPECT_EQ(ShowFolder::Find(), "");
    fs::remove("data/timeline.json");
    std::ofstream("data/timeline.json") << "{}";
    log.Clear();
    EXPECT_EQ(ShowFolder::Find(), "data");
    EXPECT_TRUE(log.Lines().empty());
}
