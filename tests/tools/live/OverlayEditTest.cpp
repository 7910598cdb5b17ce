// Keys edited in the live overlay, driven through SDL's event queue
// in-process under Xvfb, as a user's mouse and keys drive it: a click on a
// curve adds a key, a drag moves one, the key menu sets its interpolation or
// deletes it, Ctrl+Z undoes each edit, and Ctrl+S writes only the keys into
// timeline.json.

#include "tools/live/LiveSession.h"

#include "LogCapture.h"
#include "ScratchFolder.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "platform/Window.h"
#include "player/PlayerMessages.h"
#include "player/TimelinePart.h"
#include "tools/live/Overlay.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The timeline that SetUp writes. Track 0, "orbit radius", starts with keys at 0 s and 12 s, both
// at 1.5. A key added at 6 s therefore becomes index 1. The save test compares the file byte for
// byte against this exact text, so its spacing and line breaks matter.
const std::string TimelineText = R"({"version": 1, "soundtrack": "013b.mp3", "length": 112,
  "parts": [{"name": "julia", "document": "julia.vyn", "window": [60, 72], "tracks": [
    {"node": "orbit radius", "keys": [
      {"time": 0, "value": 1.5},
      {"time": 12, "value": 1.5}
    ]},
    {"node": "orbit speed", "ramp": [0, 1]}
  ]}]}
)";

// Reads in binary mode so there is no newline translation, which keeps the byte-for-byte
// comparison with the expected text exact.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OverlayEditTest : public ::testing::Test {
protected:
    // The window must exist before StartEngine takes its GL entry point, and the session comes
    // after the engine. A start at 65 s lies inside julia's window [60, 72]. With `paused` set,
    // time does not move between the test's frames.
    void SetUp() override {
        fs::copy_file(fs::path(VYN_DATA_DIR) / "julia.vyn", dir / "julia.vyn");
        std::ofstream(dir / "timeline.json") << TimelineText;
        window = PlatformWindow::Open({800, 700, false, true, true});
        ASSERT_NE(window, nullptr) << "no display: run under xvfb-run";
        StartEngine(&PlatformWindow::GLEntryPoint);
        Device->ResetState();
        LiveOptions options;
        options.dataDirectory = dir.Path().string();
        options.from = 65.0;
        options.overlay = true;
        options.paused = true;
        session = std::make_unique<LiveSession>(options, *window, nullptr);
        ASSERT_TRUE(session->Start());
        ASSERT_NE(session->GetOverlay(), nullptr);
        Frame();
        Frame();
    }
    // Releases what SetUp made, in reverse order: the session, then the engine, then the window.
    void TearDown() override {
        session.reset();
        StopEngine();
        window.reset();
    }

    // Runs one frame as the live loop does: events, then saved-file reloads, then drawing. A
    // pushed event takes effect only when this runs.
    void Frame() {
        session->HandleEvents();
        session->ReloadSavedFiles();
        session->DrawFrame();
    }

    void Push(SDL_Event event) {
        // In SDL's key, motion and button events, windowID sits at the same offset. Writing it
        // through `button` therefore stamps every event these helpers push.
        event.button.windowID = SDL_GetWindowID(window->Handle());
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void MoveTo(float x, float y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = static_cast<int>(x);
        event.motion.y = static_cast<int>(y);
        Push(event);
        // Each move gets its own frame, so the steps of a drag are seen one at a time.
        Frame();
    }
    void Button(Uint32 type, Uint8 button, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = static_cast<int>(x);
        event.button.y = static_cast<int>(y);
        Push(event);
        Frame();
    }
    // The pointer moves first, so the overlay sees it over the spot before the press arrives.
    void Click(float x, float y, Uint8 button = SDL_BUTTON_LEFT) {
        MoveTo(x, y);
        Button(SDL_MOUSEBUTTONDOWN, button, x, y);
        Button(SDL_MOUSEBUTTONUP, button, x, y);
        Frame();
    }
    void Ctrl(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = KMOD_LCTRL;
        // The key down and key up are queued together and handled in the single frame that
        // follows.
        Push(event);
        event.type = SDL_KEYUP;
        Push(event);
        Frame();
    }
    // A key's menu opened, and its item i clicked.
    void Menu(float x, float y, int item) {
        Click(x, y, SDL_BUTTON_RIGHT);
        // MenuItem gives the item's on-screen position as a pair. It is empty if no menu opened.
        const auto at = session->GetOverlay()->MenuItem(item);
        ASSERT_TRUE(at.has_value()) << "the key menu is open";
        Click(at->first, at->second);
    }

    OverlayCurve Curve() {
        // Reads part 0, track 0. If no curve is drawn, the expectation fails and a default curve
        // is returned, so the test can go on.
        const auto curve = session->GetOverlay()->Curve(TrackIndex{0, 0});
        EXPECT_TRUE(curve.has_value()) << "the track's curve is drawn";
        return curve.value_or(OverlayCurve{});
    }
    // The keys of part 0's track 0 as the session holds them. The tests call this anew after each
    // edit.
    const std::vector<TimelineKey>& Keys() { return session->Parts().GetTimeline().parts[0].tracks[0].keys; }
    TimelinePart& Julia() { return *session->Parts().Slots()[0].part; }

    ScratchFolder dir{"overlay-edit"};
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<LiveSession> session;
};

}  // namespace

TEST_F(OverlayEditTest, AClickAddsAKeyADragMovesItAndTheMenuSetsOrDeletes) {
    OverlayCurve curve = Curve();
    // Curve seconds per screen pixel. The tolerances below allow two of them, because every
    // pointer coordinate is truncated to a whole pixel.
    const float pixel = curve.span / (curve.right - curve.left);  // seconds a pixel

    // A click on the curve at 6 s: a key there, on the curve.
    Click(curve.X(6.0f), curve.Y(1.5f));
    // The new key falls between the 0 s and 12 s keys.
    ASSERT_EQ(Keys().size(), 3u);
    EXPECT_NEAR(Keys()[1].time, 6.0f, 2 * pixel);
    // This compares exactly even though the click's y was truncated. The key is expected to take
    // the curve's value, 1.5 on both sides.
    EXPECT_EQ(Keys()[1].value, 1.5f);

    // Dragged to 9 s and 2.5; each step is seen in the next frame.
    curve = Curve();
    // Value units per pixel down the curve's height. It is the vertical counterpart of `pixel`.
    const float valuePixel = (curve.high - curve.low) / (curve.bottom - curve.top);
    MoveTo(curve.X(Keys()[1].time), curve.Y(1.5f));
    // The press lands on the new key itself. A press elsewhere on the curve would add another key
    // instead of dragging this one.
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, curve.X(Keys()[1].time), curve.Y(1.5f));
    MoveTo(curve.X(7.5f), curve.Y(2.0f));
    MoveTo(curve.X(9.0f), curve.Y(2.5f));
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, curve.X(9.0f), curve.Y(2.5f));
    // Still three keys: a drag moves the key and adds none.
    ASSERT_EQ(Keys().size(), 3u);
    EXPECT_NEAR(Keys()[1].time, 9.0f, 2 * pixel);
    EXPECT_NEAR(Keys()[1].value, 2.5f, 2 * valuePixel);
    // The part's track shows the edit at once, with no save or reload.
    EXPECT_EQ(Julia().EvaluateTrack(0, Keys()[1].time), Keys()[1].value);

    // The first key's segment made a step: it holds 1.5 until the moved key.
    curve = Curve();
    // Item 0 deletes the key, as used below. The items after it follow the Interpolation values in
    // order, hence the 1 + Step.
    Menu(curve.X(0.0f) + 1.0f, curve.Y(1.5f), 1 + static_cast<int>(Interpolation::Step));
    EXPECT_EQ(Keys()[0].interpolation, Interpolation::Step);
    // At 8 s, between key 0 and the moved key near 9 s, the step still holds key 0's 1.5.
    EXPECT_EQ(Julia().EvaluateTrack(0, 8.0f), 1.5f);

    // Deleted.
    curve = Curve();
    // Kept so the first undo can be checked against the dragged key's time.
    const float movedTime = Keys()[1].time;
    Menu(curve.X(movedTime), curve.Y(Keys()[1].value), 0);
    ASSERT_EQ(Keys().size(), 2u);
    EXPECT_EQ(Keys()[1].time, 12.0f);

    // Undone, one edit at a time; the drag is one.
    Ctrl(SDLK_z);
    ASSERT_EQ(Keys().size(), 3u);
    EXPECT_EQ(Keys()[1].time, movedTime);
    Ctrl(SDLK_z);
    EXPECT_EQ(Keys()[0].interpolation, Interpolation::Hermite);
    Ctrl(SDLK_z);
    EXPECT_EQ(Keys()[1].value, 1.5f);
    Ctrl(SDLK_z);
    EXPECT_EQ(Keys().size(), 2u);
    EXPECT_EQ(Julia().EvaluateTrack(0, 6.0f), 1.5f);
}

TEST_F(OverlayEditTest, UndoReachesBackAHundredEditsAndCtrlSWritesOnlyTheKeys) {
    const std::vector<TimelineKey> original = Keys();
    // 120 edits applied directly through the session's key editor, each setting key 0 to i.
    for (int i = 0; i < 120; ++i) {
        KeyEdit edit{TrackIndex{0, 0}, Keys(), false};
        edit.keys[0].value = static_cast<float>(i);
        ASSERT_TRUE(session->Keys().Apply(edit));
    }
    EXPECT_EQ(Keys()[0].value, 119.0f);
    // 120 undos bring key 0 back to its starting value and leave no undo step.
    for (int i = 0; i < 120; ++i)
        Ctrl(SDLK_z);
    EXPECT_EQ(Keys()[0].value, original[0].value);
    EXPECT_EQ(session->Keys().UndoSteps(), 0u);

    KeyEdit edit{TrackIndex{0, 0}, Keys(), false};
    edit.keys[1].value = 3.0f;
    edit.keys[1].interpolation = Interpolation::Monotone;
    ASSERT_TRUE(session->Keys().Apply(edit));
    // The capture is made before Ctrl+S, so it holds the save's message.
    LogCapture log;
    Ctrl(SDLK_s);
    EXPECT_TRUE(log.Has(MessageLine(PlayerMessages::TimelineSaved, (dir / "timeline.json").string().c_str(), 1)));
    std::string expected = TimelineText;
    const std::string was = R"({"time": 12, "value": 1.5})";
    // Only the 12 s key's text changes. The value is written as 3, not 3.0, with its interpolation
    // added. Everything else, including the ramp track, stays byte for byte.
    expected.replace(expected.find(was), was.size(), R"({"time": 12, "value": 3, "interpolation": "monotone"})");
    EXPECT_EQ(Read(dir / "timeline.json"), expected);
}
