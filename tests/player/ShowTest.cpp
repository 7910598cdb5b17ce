// The frame loop driven at chosen show times, with no window and no OpenGL.
#include "player/Show.h"
#include "base/TimeListeners.h"
#include "drawing/DrawingNull.h"
#include "drawing/Engine.h"
#include "player/Demopart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

// Passed as the end time to StepShow and RunShow; frames up to and including it are drawn.
constexpr float Length = 112.0f;  // seconds, the show's length

// The order of everything the loop does, as one list.
std::vector<std::string> events;

// Only Clear is recorded; the flags print as 1 or 0 and the colour in decimal, so "clear 11 0"
// means colour and depth were both cleared to 0.
class RecordingDevice : public DrawingNull {
public:
    void Clear(bool color, bool depth, std::uint32_t rgb) override {
        events.push_back("clear " + std::to_string(color) + std::to_string(depth) + " " + std::to_string(rgb));
    }
};

class RecordingPart : public Demopart {
public:
    RecordingPart(const char* partName, float start, float end) : name(partName), window(start, end) {}
    vec2 GetTimeRange() override { return window; }
    // std::to_string prints six decimals and the viewport is cut to whole pixels, which the
    // expected strings spell out.
    void Render(float localTime, const vec2& viewport) override {
        events.push_back(name + " " + std::to_string(localTime) + " at " + std::to_string(int(viewport.x)) + "x" +
                         std::to_string(int(viewport.y)));
    }

private:
    std::string name;
    vec2 window;
};

// ShowTime pops the front of times, so a test must queue at least one time for each frame the loop
// asks for.
class ScriptedHost : public ShowHost {
public:
    std::deque<float> times;
    int escapeAtFrame = -1;  // EscapePressed reports true from this frame on
    // Same rule as escapeAtFrame, for CloseRequested; -1 means never.
    int closeAtFrame = -1;
    int frame = 0;

    float ShowTime() override {
        float t = times.front();
        times.pop_front();
        return t;
    }
    void HandleOneEvent() override { events.push_back("event"); }
    bool EscapePressed() override { return escapeAtFrame >= 0 && frame >= escapeAtFrame; }
    bool CloseRequested() override { return closeAtFrame >= 0 && frame >= closeAtFrame; }
    FrameView Frame() override { return {nullptr, 0, 0, 1280, 720}; }
    // frame counts presented frames, so the thresholds above compare against frames already shown.
    void Present() override {
        events.push_back("present");
        ++frame;
    }
};

struct TimeProbe {
    std::vector<float> seen;
    void OnTime(float t) { seen.push_back(t); }
};

class ShowLoop : public ::testing::Test {
protected:
    // Device points at the recording device for the test and the probe records each broadcast
    // time; TearDown removes the same delegate and clears Device, so no later test reaches this
    // fixture's objects.
    void SetUp() override {
        events.clear();
        Device = &device;
        TimeListeners().Add(Delegate<float>::Bind<&TimeProbe::OnTime>(&probe));
    }
    void TearDown() override {
        TimeListeners().Remove(Delegate<float>::Bind<&TimeProbe::OnTime>(&probe));
        Device = nullptr;
    }

    RecordingDevice device;
    TimeProbe probe;
    RecordingPart quibo{"quibo", 0.0f, 60.0f};
    RecordingPart vodod{"vodod", -3.0f, 60.0f};
    RecordingPart julia{"julia", 60.0f, 72.0f};
    RecordingPart szavazz{"szavazz", 107.624f, 200.0f};
    // The list order, not the window order, is the order in which open parts render.
    PartList parts{&quibo, &vodod, &julia, &szavazz};
};

}  // namespace

TEST_F(ShowLoop, AFrameClearsThenRendersTheOpenPartsInListOrder) {
    struct Case {
        float t;
        std::vector<std::string> rendered;
    };
    const Case cases[] = {
        {0.0f, {"quibo 0.000000 at 320x180", "vodod 3.000000 at 320x180"}},
        {59.999f, {"quibo 59.999001 at 320x180", "vodod 62.999001 at 320x180"}},
        {60.0f, {"julia 0.000000 at 320x180"}},
        {107.0f, {}},
        {112.0f, {"szavazz 4.375999 at 320x180"}},  // 112 - 107.624 in single precision
    };
    for (const Case& c : cases) {
        events.clear();
        // The parts render for the frame's picture.
        RenderShowFrame(parts, c.t, FrameView{nullptr, 0, 0, 320, 180});
        std::vector<std::string> expected{"clear 11 0"};
        expected.insert(expected.end(), c.rendered.begin(), c.rendered.end());
        EXPECT_EQ(events, expected) << c.t;
        EXPECT_EQ(probe.seen.back(), c.t);
    }
}

TEST_F(ShowLoop, TheLastDrawnFrameIsAt112AndTheNextOneEndsBeforeDrawing) {
    ScriptedHost host;
    // The smallest float above 112.
    const float after = std::nextafter(Length, 200.0f);
    // Returns true at exactly 112: the end time itself is still drawn.
    EXPECT_TRUE(StepShow(parts, 112.0f, Length, host));
    EXPECT_EQ(events, (std::vector<std::string>{"event", "clear 11 0", "szavazz 4.375999 at 1280x720", "present"}));

    events.clear();
    // The frame past the end still handles its event, then returns false without clearing or
    // presenting.
    EXPECT_FALSE(StepShow(parts, after, Length, host));
    EXPECT_EQ(events, std::vector<std::string>{"event"});
    EXPECT_EQ(probe.seen.back(), after);  // every frame is broadcast, even the last
}

TEST_F(ShowLoop, RunsUntilTheFirstTimePast112) {
    ScriptedHost host;
    // 0, 50, 111.99 and 112 are drawn, making four frames; 112.001 ends the loop.
    host.times = {0.0f, 50.0f, 111.99f, 112.0f, 112.001f, 113.0f};
    RunShow(parts, Length, host);
    EXPECT_EQ(host.frame, 4);
    EXPECT_EQ(host.times.size(), 1u);  // 113 is never asked for
}

TEST_F(ShowLoop, EscapeOrClosingEndsAtTheNextFrameBeforeDrawing) {
    for (bool escape : {true, false}) {
        events.clear();
        ScriptedHost host;
        host.times = {1.0f, 2.0f, 3.0f, 4.0f};
        (escape ? host.escapeAtFrame : host.closeAtFrame) = 2;
        RunShow(parts, Length, host);
        EXPECT_EQ(host.frame, 2) << escape;
        EXPECT_EQ(events.back(), "event") << escape;  // the ending frame drew nothing
        EXPECT_EQ(host.times.size(), 1u) << escape;
    }
}

TEST(ShowClock, SecondsFromAWrappingMillisecondCounter) {
    // Seconds from the start count to the current count: 113000 - 1000 = 112000 ms is 112 s.
    EXPECT_EQ(ShowSeconds(5000, 5000), 0.0f);
    EXPECT_EQ(ShowSeconds(1000, 113000), 112.0f);
    EXPECT_EQ(ShowSeconds(1000, 113001), 112.001f);
    // Unsigned subtraction across the wrap gives 0x100 - 0xFFFFFF00 = 0x200 = 512 ms.
    EXPECT_EQ(ShowSeconds(0xFFFFFF00u, 0x00000100u), 0.512f);
}
