// vyn live connected to a scripted sync editor, in-process under Xvfb: a TCP
// server on 127.0.0.1 that greets, records the tracks asked for, sets and
// deletes keys, seeks, pauses, asks for a save and checks the file, then
// sends each kind of malformed message and checks that the show plays on,
// its keys unchanged, and that vyn connects again.

#include "tools/live/LiveSession.h"

#include "AllocationCounter.h"
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "platform/ShowClock.h"
#include "platform/Window.h"
#include "player/PlayerMessages.h"
#include "player/TimelinePart.h"
#include "tools/live/LiveMessages.h"
#include "tools/live/SyncProtocol.h"
#include "tools/live/SyncSession.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 120 bpm, 4 rows a beat: 8 rows a second; julia's window starts at row 480.
const std::string TimelineText = R"({"version": 1, "soundtrack": "013b.mp3", "length": 112, "bpm": 120,
  "parts": [{"name": "julia", "document": "julia.vyn", "window": [60, 72], "tracks": [
    {"node": "orbit radius", "keys": [
      {"time": 0, "value": 1.5}
    ]},
    {"node": "orbit speed", "ramp": [0, 1]},
    {"node": "camera", "value": "Orientation.x", "keys": [{"time": 0, "value": 0.1}, {"time": 4, "value": 0.2}]}
  ]}]}
)";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string U32(std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    return std::string(bytes, 4);
}

std::string SetKey(std::uint32_t track, std::uint32_t row, float value, std::uint8_t type) {
    return std::string(1, '\0') + U32(track) + U32(row) + U32(std::bit_cast<std::uint32_t>(value)) +
           std::string(1, static_cast<char>(type));
}

class SyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(VYN_DATA_DIR) / "julia.vyn", dir / "julia.vyn");
        std::ofstream(dir / "timeline.json") << TimelineText;

        server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(server, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(server, 4), 0);
        socklen_t length = sizeof address;
        getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);

        window = PlatformWindow::Open({160, 90, false, true, true});
        ASSERT_NE(window, nullptr) << "no display: run under xvfb-run";
        StartEngine(&PlatformWindow::GLEntryPoint);
        Device->ResetState();
        LiveOptions options;
        options.dataDirectory = dir.Path().string();
        options.from = 61.0;
        options.sync = true;
        options.syncAddress = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        session = std::make_unique<LiveSession>(options, *window, nullptr);
        ASSERT_TRUE(session->Start());
    }
    void TearDown() override {
        if (editor >= 0)
            close(editor);
        if (server >= 0)
            close(server);
        session.reset();
        StopEngine();
        window.reset();
    }

    void Frame() {
        session->HandleEvents();
        session->ReloadSavedFiles();
        session->DrawFrame();
    }

    // Frames until done() (the limit is for a loaded machine).
    bool FramesUntil(const std::function<bool()>& done) {
        const double end = ShowClock::MonotonicSeconds() + 20.0;
        while (ShowClock::MonotonicSeconds() < end) {
            Frame();
            if (done())
                return true;
            usleep(2000);
        }
        return false;
    }

    // What the editor has read from vyn so far, appended to `received`;
    // false once vyn closed the connection.
    bool Receive() {
        char buffer[4096];
        for (;;) {
            const ssize_t got = recv(editor, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                received.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    void Send(const std::string& bytes) {
        ASSERT_EQ(send(editor, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }

    // Accepts vyn, checks its greeting, answers, and reads the two track
    // names it asks for (rows it sends meanwhile are skipped).
    void Greet() {
        if (editor >= 0)
            close(editor);
        editor = -1;
        received.clear();
        ASSERT_TRUE(FramesUntil([&] { return (editor = accept4(server, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; }));
        ASSERT_TRUE(FramesUntil([&] { return Receive() && received.size() >= Sync::DemoGreeting.size(); }));
        EXPECT_EQ(received.substr(0, Sync::DemoGreeting.size()), Sync::DemoGreeting);
        received.erase(0, Sync::DemoGreeting.size());
        Send(std::string(Sync::EditorGreeting));
        names.clear();
        ASSERT_TRUE(FramesUntil([&] {
            Parse();
            return names.size() >= 2;
        }));
    }

    // Rows and track names from what vyn sent, as far as they are whole.
    void Parse() {
        Receive();
        const auto Byte = [this](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(received[i])); };
        while (received.size() >= 5) {
            const std::uint32_t number = Byte(1) << 24 | Byte(2) << 16 | Byte(3) << 8 | Byte(4);
            if (received[0] == Sync::SetRow) {
                rows.push_back(number);
                received.erase(0, 5);
            } else if (received[0] == Sync::GetTrack && received.size() >= 5 + number) {
                names.push_back(received.substr(5, number));
                received.erase(0, 5 + number);
            } else {
                break;
            }
        }
    }

    TimelinePart& Julia() { return *session->Parts().Slots()[0].part; }

    ScratchFolder dir{"sync-test"};
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<LiveSession> session;
    int server = -1;
    int editor = -1;
    std::string received;
    std::vector<std::string> names;
    std::vector<std::uint32_t> rows;
};

}  // namespace

TEST_F(SyncTest, AScriptedEditorSetsKeysSeeksPausesAndSaves) {
    Greet();
    EXPECT_EQ(names, (std::vector<std::string>{"julia:orbit radius", "julia:camera Orientation.x"}));
    // Playing from 61 s: row 488 and on.
    ASSERT_TRUE(FramesUntil([&] {
        Parse();
        return !rows.empty();
    }));
    EXPECT_GE(rows.front(), 488u);

    // Row 480 is julia's local 0 s, row 520 local 5 s: a step, then a line.
    Send(SetKey(0, 480, 2.0f, 0) + SetKey(0, 520, 3.0f, 1) + SetKey(0, 560, 5.0f, 1));
    ASSERT_TRUE(FramesUntil([&] { return Julia().EvaluateTrack(0, 6.0f) == 3.4f; }));
    EXPECT_EQ(Julia().EvaluateTrack(0, 0.0f), 2.0f);
    EXPECT_EQ(Julia().EvaluateTrack(0, 4.9f), 2.0f);
    EXPECT_FLOAT_EQ(Julia().EvaluateTrack(2, 2.0f), 0.15f);  // the other track untouched: halfway, 0.1 to 0.2
    Send(std::string(1, Sync::DeleteKey) + U32(0) + U32(520));
    // The step now holds until row 560.
    ASSERT_TRUE(FramesUntil([&] { return Julia().EvaluateTrack(0, 7.5f) == 2.0f; }));
    EXPECT_EQ(Julia().EvaluateTrack(0, 10.0f), 5.0f);

    // Seek to row 600 (75 s), pause, play.
    Send(std::string(1, Sync::SetRow) + U32(600));
    ASSERT_TRUE(FramesUntil([&] { return session->GetTransport().Time() >= 75.0 && session->GetTransport().Time() < 76.0; }));
    Send(std::string("\x04\x01", 2));
    ASSERT_TRUE(FramesUntil([&] { return session->Clock().Paused(); }));
    Send(std::string("\x04\x00", 2));
    ASSERT_TRUE(FramesUntil([&] { return !session->Clock().Paused(); }));

    // Saved: only the first track's keys changed, by row, in the file's layout.
    LogCapture log;
    Send(std::string(1, Sync::SaveTracks));
    ASSERT_TRUE(FramesUntil([&] { return Read(dir / "timeline.json") != TimelineText; }));
    std::string expected = TimelineText;
    const std::string was = R"({"time": 0, "value": 1.5}
)";
    expected.replace(expected.find(was), was.size(),
                     R"({"row": 480, "value": 2, "interpolation": "step"},
      {"row": 560, "value": 5, "interpolation": "linear"}
)");
    EXPECT_EQ(Read(dir / "timeline.json"), expected);
    EXPECT_TRUE(log.Has(MessageLine(PlayerMessages::TimelineSaved, (dir / "timeline.json").string().c_str(), 1)));
}

TEST_F(SyncTest, AMalformedMessageClosesTheConnectionAndTheShowPlaysOn) {
    Greet();
    Send(SetKey(0, 480, 2.0f, 0));
    ASSERT_TRUE(FramesUntil([&] { return Julia().EvaluateTrack(0, 1.0f) == 2.0f; }));
    const std::string address = session->SyncEditor()->Connection().Address();

    struct Case {
        std::string bytes;
        std::string said;
        bool editorCloses = false;  // the message is cut by the editor going away
    };
    const Case cases[] = {
        {std::string(1, '\x09'), "an unknown command 9"},
        {SetKey(0, 480, 7.0f, 4), "a key of type 4 (the types are 0 to 3)"},
        {SetKey(5, 480, 7.0f, 1), "a key of track 5, which was never asked for"},
        {std::string(1, Sync::GetTrack) + U32(3000000000u), "a track name of 3000000000 bytes"},
        {SetKey(0, 480, 7.0f, 1).substr(0, 6), "a message cut short (6 bytes of command 0)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        LogCapture log;
        Send(c.bytes);
        if (c.editorCloses) {
            close(editor);
            editor = -1;
        }
        const std::string line = MessageLine(LiveMessages::SyncMalformed, address.c_str(), c.said.c_str());
        ASSERT_TRUE(FramesUntil([&] { return log.Has(line); }));
        EXPECT_EQ(log.Count(LogError) + log.Count(LogWarning), 1) << "one line, and only it";
        if (editor >= 0) {
            ASSERT_TRUE(FramesUntil([&] { return !Receive(); })) << "vyn closes the connection";
        }
        // Nothing else changed, and the show plays on.
        EXPECT_EQ(Julia().EvaluateTrack(0, 1.0f), 2.0f);
        const double before = session->GetTransport().Time();
        ASSERT_TRUE(FramesUntil([&] { return session->GetTransport().Time() > before + 0.05; }));
        // vyn comes back within a second or so.
        Greet();
    }

    // The editor gone: the last keys stay.
    LogCapture log;
    close(editor);
    editor = -1;
    ASSERT_TRUE(FramesUntil([&] { return log.Has(MessageLine(LiveMessages::SyncGone, address.c_str())); }));
    EXPECT_EQ(Julia().EvaluateTrack(0, 1.0f), 2.0f);
}

// A frame with nothing from the editor reads nothing and allocates nothing;
// nor does sending the row as it changes.
TEST_F(SyncTest, AFrameWithoutMessagesAllocatesNothing) {
    Greet();
    SyncSession& sync = *session->SyncEditor();
    const std::size_t before = AllocationCount();
    for (int i = 0; i < 200; ++i)
        sync.Step(ShowClock::MonotonicSeconds(), 61.0 + i * 0.05);  // a new row every few calls
    EXPECT_EQ(AllocationCount(), before);
    // Every row sent as it came: 488 (61 s) to 567 (70.95 s).
    const double end = ShowClock::MonotonicSeconds() + 20.0;
    while (std::find(rows.begin(), rows.end(), 567u) == rows.end() && ShowClock::MonotonicSeconds() < end) {
        Parse();
        usleep(1000);
    }
    EXPECT_NE(std::find(rows.begin(), rows.end(), 567u), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), 520u), rows.end());
}
