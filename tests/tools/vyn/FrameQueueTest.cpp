// Frames written on the queue's workers: every frame pushed reaches its
// file with its own pixels, whatever the order the workers finish in; and
// after a write fails, Push and Finish say so.

#include "tools/vyn/FrameQueue.h"
#include "ScratchFolder.h"
#include "VynProcess.h"
#include "tools/vyn/FrameSink.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr int Width = 4;   // pixels
constexpr int Height = 2;  // pixels

class FrameQueues : public ::testing::Test {
protected:
    std::unique_ptr<FrameSink> Folder() {
        FrameSink::Settings where;
        where.out = dir.string();
        where.width = Width;
        where.height = Height;
        return FrameSink::Open(where);
    }

    ScratchFolder scratch{"frame-queue"};
    const fs::path dir = scratch / "frames";  // made by the sink
};

TEST_F(FrameQueues, EveryFramePushedIsWrittenWithItsOwnPixels) {
    std::unique_ptr<FrameSink> sink = Folder();
    ASSERT_NE(sink, nullptr);
    constexpr int Frames = 24;
    {
        FrameQueue queue(*sink, 3);
        for (int i = 0; i < Frames; ++i) {
            std::vector<unsigned char> rgb = queue.Buffer();
            rgb.assign(Width * Height * 3, static_cast<unsigned char>(i * 10));
            ASSERT_TRUE(queue.Push(i, std::move(rgb)));
        }
        EXPECT_TRUE(queue.Finish());
    }
    for (int i = 0; i < Frames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", i);
        const Image image = ReadPng(dir / name);
        ASSERT_EQ(image.rgb.size(), static_cast<std::size_t>(Width * Height * 3)) << name;
        EXPECT_EQ(image.rgb.front(), i * 10) << name;
        EXPECT_EQ(image.rgb.back(), i * 10) << name;
    }
}

TEST_F(FrameQueues, AFailedWriteIsReportedByPushAndFinish) {
    std::unique_ptr<FrameSink> sink = Folder();
    ASSERT_NE(sink, nullptr);
    fs::remove_all(dir);  // the folder goes: every write fails
    FrameQueue queue(*sink, 2);
    bool refused = false;
    for (int i = 0; i < 50 && !refused; ++i) {
        std::vector<unsigned char> rgb = queue.Buffer();
        rgb.assign(Width * Height * 3, 0);
        refused = !queue.Push(i, std::move(rgb));
    }
    EXPECT_TRUE(refused);
    EXPECT_FALSE(queue.Finish());
    EXPECT_FALSE(fs::exists(dir));
}

// A frame that cannot be written leaves a gap: the frames before it are
// counted as written through, those after it told apart (a capture removes
// them, so that its manifest lists exactly the frames there), and nothing
// half-written stays behind.
TEST_F(FrameQueues, FramesWrittenAfterOneThatFailedAreToldApart) {
    std::unique_ptr<FrameSink> sink = Folder();
    ASSERT_NE(sink, nullptr);
    // Frame 3's name is taken by a folder that cannot be replaced.
    fs::create_directories(dir / "frame-000003.png" / "keep");
    constexpr int Frames = 12;
    {
        FrameQueue queue(*sink, 3);
        for (int i = 0; i < Frames; ++i) {
            std::vector<unsigned char> rgb = queue.Buffer();
            rgb.assign(Width * Height * 3, static_cast<unsigned char>(i));
            if (!queue.Push(i, std::move(rgb)))
                break;
        }
        EXPECT_FALSE(queue.Finish());
        EXPECT_EQ(queue.WrittenThrough(), 3);
        std::vector<int> after = queue.WrittenAfterGap();
        std::vector<int> onDisk;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.rfind("frame-", 0), 0u) << name << " was left behind";
            const int index = std::stoi(name.substr(6, 6));
            if (index > 3)
                onDisk.push_back(index);
        }
        std::sort(onDisk.begin(), onDisk.end());
        EXPECT_EQ(after, onDisk);
    }
    for (int i = 0; i < 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", i);
        EXPECT_EQ(ReadPng(dir / name).rgb.front(), i) << name;
    }
}

}  // namespace
