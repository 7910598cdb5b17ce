// A steady frame of every part, played through the player's frame function on
// the real driver, sets no OpenGL state to the value it already has: each
// state-setting call is held against what the driver reports just before it.

#include "ShowFixture.h"

#include "GLCallLog.h"
#include "drawing/DrawingOpenGL.h"
#include "drawing/Engine.h"
#include "player/Demopart.h"
#include "player/TimelinePart.h"

#include <iomanip>
#include <iostream>
#include <map>
#include <set>

namespace {

struct PartCalls {
    std::size_t calls = 0;
    std::size_t redundant = 0;
};

// Forwards to a real part and charges the calls its render makes to it.
class Charged : public Demopart {
public:
    Charged(Demopart* part, PartCalls& account) : inner(part), charged(account) {}
    vec2 GetTimeRange() override { return inner->GetTimeRange(); }
    void Render(float localTime, const vec2& viewport) override {
        const std::size_t calls = GLCallLog::Calls().size();
        const std::size_t redundant = GLCallLog::RedundantCalls().size();
        inner->Render(localTime, viewport);
        charged.calls += GLCallLog::Calls().size() - calls;
        charged.redundant += GLCallLog::RedundantCalls().size() - redundant;
    }

private:
    Demopart* inner;
    PartCalls& charged;
};

// The engine's device sends its calls through the call log while this lives.
class LoggedDevice {
public:
    LoggedDevice() : device(dynamic_cast<DrawingOpenGL*>(Device)) {
        GLCallLog::Start();
        if (device != nullptr)
            device->RouteCalls(&GLCallLog::Table());
    }
    ~LoggedDevice() {
        GLCallLog::Judge(false);
        if (device != nullptr)
            device->RouteCalls(nullptr);
    }
    LoggedDevice(const LoggedDevice&) = delete;
    LoggedDevice& operator=(const LoggedDevice&) = delete;

    DrawingOpenGL* const device;
};

class SteadyFrames : public ShowFixture {
protected:
    // Show times at which each part draws, away from its window's ends.
    static constexpr float Times[] = {25.0f, 52.0f, 66.0f, 78.0f, 95.0f, 109.5f};
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    static std::string NameOf(Demopart* part) {
        auto* named = dynamic_cast<TimelinePart*>(part);
        return named != nullptr ? named->GetName() : "?";
    }

    // Plays two frames before each time, then the judged frame at that time,
    // charging each part's calls to it.
    std::map<std::string, PartCalls> PlayJudged() {
        std::map<std::string, PartCalls> accounts;
        std::vector<std::unique_ptr<Charged>> owned;
        PartList charged;
        for (Demopart* part : Parts()) {
            owned.push_back(std::make_unique<Charged>(part, accounts[NameOf(part)]));
            charged.push_back(owned.back().get());
        }
        for (float t : Times) {
            GLCallLog::Judge(false);
            RenderShowFrame(charged, t - 2 * FrameSeconds, View());
            RenderShowFrame(charged, t - FrameSeconds, View());
            for (auto& [name, account] : accounts)
                account = PartCalls{};  // only the last frame counts
            GLCallLog::Clear();
            GLCallLog::Judge(true);
            RenderShowFrame(charged, t, View());
            GLCallLog::Judge(false);
            for (auto& [name, account] : accounts) {
                totals[name].calls += account.calls;
                totals[name].redundant += account.redundant;
            }
            for (const std::string& call : GLCallLog::RedundantCalls())
                redundant.insert(call);
        }
        return totals;
    }

    static void Report(const std::map<std::string, PartCalls>& parts) {
        for (const auto& [name, account] : parts)
            if (account.calls > 0)
                std::cout << std::setw(16) << name << ": " << std::setw(5) << account.calls << " calls, "
                          << std::setw(5) << account.redundant << " redundant (" << std::fixed << std::setprecision(1)
                          << 100.0 * static_cast<double>(account.redundant) / static_cast<double>(account.calls)
                          << " %)\n";
    }

    std::map<std::string, PartCalls> totals;
    std::set<std::string> redundant;
};

}  // namespace

TEST_F(SteadyFrames, SetNoStateToTheValueItHas) {
    LoggedDevice logged;
    ASSERT_NE(logged.device, nullptr);
    PlayJudged();
    Report(totals);
    for (const auto& [name, account] : totals)
        EXPECT_GT(account.calls, 0u) << name << " made no call";
    std::string list;
    for (const std::string& call : redundant)
        list += "  " + call + "\n";
    EXPECT_TRUE(redundant.empty()) << "calls that set a state to the value it had:\n" << list;
}

// The same frame twice after the same frame before it: once with the caches,
// once without them and judged.
TEST_F(SteadyFrames, WithTheCachesOffDrawTheSamePicturesWithTheCallsTheCachesSaved) {
    LoggedDevice logged;
    ASSERT_NE(logged.device, nullptr);
    for (float t : Times) {
        RenderShowFrame(Parts(), t - FrameSeconds, View());
        const DrawingCounters start = logged.device->Counters();
        RenderShowFrame(Parts(), t, View());
        const Picture cachedPicture = Read();
        const DrawingCounters cached = logged.device->Counters();
        const std::uint64_t cachedCalls = cached.calls - start.calls, saved = cached.filtered - start.filtered;

        RenderShowFrame(Parts(), t - FrameSeconds, View());
        logged.device->SetStateCaching(false);
        const DrawingCounters uncachedStart = logged.device->Counters();
        GLCallLog::Clear();
        GLCallLog::Judge(true);
        RenderShowFrame(Parts(), t, View());
        GLCallLog::Judge(false);
        const Picture uncachedPicture = Read();
        const DrawingCounters uncached = logged.device->Counters();
        logged.device->SetStateCaching(true);

        EXPECT_TRUE(cachedPicture == uncachedPicture) << "at " << t;
        EXPECT_GT(saved, 0u) << "at " << t;
        EXPECT_EQ(uncached.filtered, uncachedStart.filtered) << "at " << t;
        EXPECT_EQ(uncached.calls - uncachedStart.calls, cachedCalls + saved) << "at " << t;
        EXPECT_EQ(GLCallLog::Calls().size(), cachedCalls + saved) << "at " << t;
        // What the caches drop is exactly what the driver finds redundant.
        EXPECT_EQ(GLCallLog::RedundantCalls().size(), saved) << "at " << t;
    }
}
