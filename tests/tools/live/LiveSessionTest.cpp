// vyn live in-process under Xvfb: reload on save, a refused save, the
// overlay leaving the device's caches true, and reloads that leak nothing.

#include "tools/live/LiveSession.h"

#include "LogCapture.h"
#include "ScratchFolder.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "nodes/Document.h"
#include "platform/ShowClock.h"
#include "platform/Window.h"
#include "player/TimelinePart.h"
#include "tools/live/LiveMessages.h"
#include "DriverGL.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int Width = 160;
constexpr int Height = 90;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Saves as editors do: a temporary file renamed over the document.
void SaveByRename(const fs::path& path, const std::string& text) {
    const fs::path temporary = path.string() + ".swp";
    std::ofstream(temporary, std::ios::binary) << text;
    fs::rename(temporary, path);
}

constexpr const char* JuliaRow = R"({"name": "julia", "document": "julia.vyn", "window": [60, 72]})";

std::string TimelineText(const std::vector<std::string>& rows) {
    std::string text = R"({"version": 1, "soundtrack": "013b.mp3", "length": 112, "sections": [], "parts": [)";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += (i > 0 ? ", " : "") + rows[i];
    return text + "]}";
}

std::vector<unsigned char> ReadPixels() {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(Width) * Height * 4);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

class LiveSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Julia alone keeps the test fast.
        fs::copy_file(fs::path(VYN_DATA_DIR) / "julia.vyn", dir / "julia.vyn");
        original = Read(dir / "julia.vyn");
        dir.Write("timeline.json", TimelineText({JuliaRow}));
        window = PlatformWindow::Open({Width, Height, false, true, true});
        ASSERT_NE(window, nullptr) << "no display: run under xvfb-run";
        StartEngine(&PlatformWindow::GLEntryPoint);
        Device->ResetState();
        LiveOptions options;
        options.dataDirectory = dir.Path().string();
        options.from = 65.0;
        session = std::make_unique<LiveSession>(options, *window, nullptr);
        ASSERT_TRUE(session->Start());
        // One picture to compare, whatever the machine's speed.
        session->Clock().Pause();
        session->GetTransport().SeekTo(65.0);
    }
    void TearDown() override {
        session.reset();
        StopEngine();
        window.reset();
    }

    std::vector<unsigned char> Frame() {
        session->HandleEvents();
        session->ReloadSavedFiles();
        session->DrawFrame();
        return ReadPixels();
    }

    // Frames until the log holds the line (a save is seen after a tenth of a
    // second; the limit is for a loaded machine); the picture of a frame
    // drawn after it.
    std::vector<unsigned char> FramesUntil(const std::string& line, bool& seen) {
        const std::size_t from = session->Log().Total();
        const double end = ShowClock::MonotonicSeconds() + 20.0;
        seen = false;
        std::vector<unsigned char> picture;
        while (!seen && ShowClock::MonotonicSeconds() < end) {
            picture = Frame();
            for (auto it = session->Log().From(from); it != session->Log().Lines().end(); ++it)
                seen = seen || it->text == line;
        }
        return Frame();
    }

    // The lines a reload of a file in the data folder ends with.
    std::string Reloaded(const char* file) const {
        return MessageLine(LiveMessages::Reloaded, (dir / file).string().c_str());
    }
    std::string Kept(const char* file) const {
        return MessageLine(LiveMessages::KeptLastGoodVersion, (dir / file).string().c_str());
    }

    ScratchFolder dir{"live-test"};
    std::string original;
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<LiveSession> session;
};

std::string WithOrbitRadius(std::string text, const std::string& value) {
    const std::string key = "\"orbit radius\",\"value\":";
    const std::size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos);
    const std::size_t start = at + key.size();
    text.replace(start, text.find('}', start) - start, value);
    return text;
}

}  // namespace

TEST_F(LiveSessionTest, ASavedDocumentReplacesThePictureAndABrokenOneKeepsIt) {
    const std::vector<unsigned char> before = Frame();
    EXPECT_DOUBLE_EQ(session->GetTransport().Time(), 65.0);

    SaveByRename(dir / "julia.vyn", WithOrbitRadius(original, "0.3"));
    bool seen = false;
    const std::vector<unsigned char> changed = FramesUntil(Reloaded("julia.vyn"), seen);
    EXPECT_TRUE(seen) << "no reload";
    EXPECT_NE(changed, before);
    EXPECT_DOUBLE_EQ(session->GetTransport().Time(), 65.0) << "the show went on where it was";

    // Cut off mid-way, as a crashed editor would leave it.
    SaveByRename(dir / "julia.vyn", original.substr(0, original.size() / 2));
    const std::vector<unsigned char> kept = FramesUntil(Kept("julia.vyn"), seen);
    EXPECT_TRUE(seen);
    EXPECT_EQ(kept, changed);
    EXPECT_FALSE(session->Parts().ReloadError().empty());

    // A document whose part can no longer find its node is refused too.
    std::string renamed = WithOrbitRadius(original, "0.3");
    renamed.replace(renamed.find("\"name\":\"scene\""), 14, "\"name\":\"stage\"");
    SaveByRename(dir / "julia.vyn", renamed);
    EXPECT_EQ(FramesUntil(Kept("julia.vyn"), seen), changed);
    EXPECT_TRUE(seen);

    SaveByRename(dir / "julia.vyn", original);
    const std::vector<unsigned char> recovered = FramesUntil(Reloaded("julia.vyn"), seen);
    EXPECT_TRUE(seen);
    EXPECT_EQ(recovered, before);
    EXPECT_TRUE(session->Parts().ReloadError().empty());
}

TEST_F(LiveSessionTest, ASavedTimelineRetimesAddsAndRemovesPartsAndABrokenOneIsKept) {
    const std::vector<unsigned char> before = Frame();
    std::vector<unsigned char> black(before.size(), 0);
    for (std::size_t alpha = 3; alpha < black.size(); alpha += 4)
        black[alpha] = 255;
    ASSERT_NE(before, black);
    const Document* loaded = session->Parts().Slots().at(0).part->GetDocument();
    bool seen = false;
    auto save = [&](const std::vector<std::string>& rows, const std::string& line) {
        SaveByRename(dir / "timeline.json", TimelineText(rows));
        std::vector<unsigned char> picture = FramesUntil(line, seen);
        EXPECT_TRUE(seen) << "no \"" << line << "\" after saving " << TimelineText(rows);
        EXPECT_DOUBLE_EQ(session->GetTransport().Time(), 65.0) << "the show went on where it was";
        return picture;
    };
    const std::string reloaded = Reloaded("timeline.json");
    const std::string kept = Kept("timeline.json");
    const std::string retimed = R"({"name": "julia", "document": "julia.vyn", "window": [66, 80]})";
    const std::string late = R"({"name": "late", "document": "julia.vyn", "window": [60, 66]})";

    // Retimed: nothing plays at 65 s, and the document was not loaded again.
    EXPECT_EQ(save({retimed}, reloaded), black);
    EXPECT_EQ(session->Parts().Slots().at(0).part->GetDocument(), loaded);
    EXPECT_EQ(session->Parts().PartStarts(), std::vector<double>{66.0});

    // Added: a second part of the same document; neither writes tracks into
    // it, so they share it.
    EXPECT_EQ(save({retimed, late}, reloaded), before);
    ASSERT_EQ(session->Parts().List().size(), 2u);
    EXPECT_EQ(session->Parts().Slots().at(0).part->GetDocument(), loaded);
    EXPECT_EQ(session->Parts().Slots().at(1).part->GetDocument(), loaded);

    // Removed.
    EXPECT_EQ(save({late}, reloaded), before);
    ASSERT_EQ(session->Parts().List().size(), 1u);
    EXPECT_EQ(session->Parts().GetTimeline().parts.at(0).name, "late");

    // Refused: a cut-off file, a row whose track names no node, a window that
    // ends before it starts. The last good timeline plays on.
    const std::string cut = TimelineText({late});
    for (
        const char* bad :
        {R"({"name": "late", "document": "julia.vyn", "window": [60, 66], "tracks": [{"node": "nowhere", "keys": []}]})",
         R"({"name": "late", "document": "julia.vyn", "window": [66, 60]})"}) {
        EXPECT_EQ(save({bad}, kept), before);
        EXPECT_FALSE(session->Parts().ReloadError().empty());
        EXPECT_EQ(session->Parts().GetTimeline().parts.at(0).window.y, 66.0f);
    }
    SaveByRename(dir / "timeline.json", cut.substr(0, cut.size() / 2));
    EXPECT_EQ(FramesUntil(kept, seen), before);
    EXPECT_TRUE(seen);

    // A track moves the picture; once it is gone, the document's own value
    // shows again (its document is loaded afresh, not left with the track's
    // last value).
    const std::string tracked = R"({"name": "late", "document": "julia.vyn", "window": [60, 66],
        "tracks": [{"node": "orbit radius", "keys": [{"time": 0, "value": 0.3}]}]})";
    EXPECT_NE(save({tracked}, reloaded), before);
    EXPECT_TRUE(session->Parts().ReloadError().empty());
    EXPECT_EQ(save({late}, reloaded), before);
}

TEST_F(LiveSessionTest, TheOverlayLeavesTheNextFrameAsItWouldBe) {
    auto frameAt = [&](double t) {
        session->GetTransport().SeekTo(t);
        return Frame();
    };
    frameAt(61.0);
    const std::vector<unsigned char> plain = frameAt(66.5);

    session->GetTransport().SetOverlayVisible(true);
    const std::vector<unsigned char> withOverlay = frameAt(61.0);
    session->GetTransport().SetOverlayVisible(false);
    const std::vector<unsigned char> after = frameAt(66.5);

    EXPECT_NE(withOverlay, frameAt(61.0)) << "the overlay drew nothing";
    EXPECT_EQ(after, plain);
}

TEST_F(LiveSessionTest, TheOverlaysTimelineSpansTheShowBeingPlayed) {
    EXPECT_DOUBLE_EQ(session->ViewOfOverlay(65.0).length, 112.0);
    std::string shorter = TimelineText({JuliaRow});
    shorter.replace(shorter.find("\"length\": 112"), 13, "\"length\": 80");
    SaveByRename(dir / "timeline.json", shorter);
    bool seen = false;
    FramesUntil(Reloaded("timeline.json"), seen);
    ASSERT_TRUE(seen);
    EXPECT_DOUBLE_EQ(session->ViewOfOverlay(65.0).length, 80.0);
}

TEST_F(LiveSessionTest, AThousandSavesLeaveMemoryAndGLObjectsWhereTheyWere) {
    auto glObjects = [] {
        int count = 0;
        for (GLuint name = 1; name < 4096; ++name)
            count += (glIsTexture(name) ? 1 : 0) + (glIsProgram(name) ? 1 : 0) + (glIsBuffer(name) ? 1 : 0);
        return count;
    };
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(session->Parts().Reload("julia.vyn"), LiveParts::Outcome::Reloaded);
    Frame();
    const std::size_t memory = mallinfo2().uordblks;
    const int objects = glObjects();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(session->Parts().Reload("julia.vyn"), LiveParts::Outcome::Reloaded);
    Frame();
    EXPECT_EQ(glObjects(), objects);
    // Allowance for the log's own lines, which are capped but not yet full.
    EXPECT_LT(mallinfo2().uordblks, memory + 2 * 1024 * 1024);
}
