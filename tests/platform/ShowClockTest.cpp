// The live show clock: pauses, seeks and loops, with and without music, and
// how far it is from what is heard.

#include "platform/ShowClock.h"
#include "platform/Music.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A wall clock the test moves by hand.
struct ManualWall {
    double now = 1000.0;
    ShowClock::WallClock Clock() {
        return [this] { return now; };
    }
};

class WithDummyAudio : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(music.Start());
        music.OpenStream(VYN_DATA_DIR "/013b.mp3");
        ASSERT_TRUE(music.HasStream()) << "the build writes data/013b.mp3";
    }
    void TearDown() override {
        music.Free();
        unsetenv("SDL_AUDIODRIVER");
    }

    // Reads the clock every 5 ms for `seconds` and returns the largest gap
    // to the music as heard, leaving out the first reads after a change
    // (the mixer takes a buffer or two to pick up the new position).
    double WorstDrift(ShowClock& clock, double seconds) {
        const double end = ShowClock::MonotonicSeconds() + seconds;
        const double settled = ShowClock::MonotonicSeconds() + 0.15;
        double worst = 0.0;
        while (ShowClock::MonotonicSeconds() < end) {
            clock.Time();
            if (ShowClock::MonotonicSeconds() > settled)
                worst = std::max(worst, std::fabs(clock.LastDrift()));
            SDL_Delay(5);
        }
        return worst;
    }

    Music music;
};

}  // namespace

TEST(ShowClockWithoutMusic, FollowsPausesAndSeeksExactly) {
    ManualWall wall;
    ShowClock clock(nullptr, wall.Clock());
    clock.Start(30.0);
    EXPECT_DOUBLE_EQ(clock.Time(), 30.0);
    wall.now += 2.5;
    EXPECT_DOUBLE_EQ(clock.Time(), 32.5);

    clock.Pause();
    wall.now += 10.0;
    EXPECT_TRUE(clock.Paused());
    EXPECT_DOUBLE_EQ(clock.Time(), 32.5);
    clock.Seek(40.0);  // a seek while paused stays paused
    wall.now += 1.0;
    EXPECT_DOUBLE_EQ(clock.Time(), 40.0);
    clock.Resume();
    wall.now += 0.25;
    EXPECT_DOUBLE_EQ(clock.Time(), 40.25);

    clock.Seek(0.0);
    wall.now += 1.0;
    EXPECT_DOUBLE_EQ(clock.Time(), 1.0);
    clock.Resume();  // resuming a running clock changes nothing
    clock.Pause();
    clock.Pause();
    wall.now += 1.0;
    clock.Resume();
    EXPECT_DOUBLE_EQ(clock.Time(), 1.0);
    EXPECT_EQ(clock.Corrections(), 0);
}

TEST(ShowClockWithoutMusic, RunsWhenTheAudioFailed) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Music music;
    EXPECT_FALSE(music.Start());
    music.OpenStream(VYN_DATA_DIR "/013b.mp3");
    ManualWall wall;
    ShowClock clock(&music, wall.Clock());
    clock.Start(5.0);
    wall.now += 1.0;
    EXPECT_DOUBLE_EQ(clock.Time(), 6.0);
    clock.Seek(50.0);
    clock.Pause();
    wall.now += 1.0;
    EXPECT_DOUBLE_EQ(clock.Time(), 50.0);
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(WithDummyAudio, MusicTransportSetsAndReportsThePosition) {
    EXPECT_NEAR(music.Duration(), 112.0, 1.0);
    ASSERT_TRUE(music.PlayFrom(60.0));
    EXPECT_TRUE(music.Playing());
    SDL_Delay(100);
    EXPECT_NEAR(music.Position(), 60.1, 0.2);
    music.Pause();
    EXPECT_TRUE(music.Paused());
    ASSERT_TRUE(music.PlayFrom(20.0));  // paused stays paused
    EXPECT_TRUE(music.Paused());
    const double held = music.Position();
    SDL_Delay(100);
    EXPECT_NEAR(music.Position(), held, 0.06);
    EXPECT_NEAR(held, 20.0, 0.1);
    music.Resume();
    EXPECT_FALSE(music.PlayFrom(500.0));  // past the end: stops
    EXPECT_FALSE(music.Playing());
    ASSERT_TRUE(music.PlayFrom(10.0));  // and starts again
    SDL_Delay(50);
    EXPECT_TRUE(music.Playing());
    EXPECT_NEAR(music.Position(), 10.05, 0.15);
}

TEST_F(WithDummyAudio, AStoppedWallClockIsPutBackOntoTheMusic) {
    ManualWall wall;
    ShowClock clock(&music, wall.Clock());
    clock.Start(30.0);
    SDL_Delay(400);  // the music plays on, the wall clock does not
    const double t = clock.Time();
    EXPECT_GT(t, 30.15);
    EXPECT_EQ(clock.Corrections(), 1);
    EXPECT_NEAR(clock.LastDrift(), t - 30.0, 1e-9);
}

// Not a timing assertion on the machine's speed: the bound is twice the
// clock's own tolerance. The figures are printed for the record.
TEST_F(WithDummyAudio, StaysInStepWithTheMusicAfterSeeksPausesAndLoops) {
    ShowClock clock(&music);
    clock.Start(30.0);
    const double playing = WorstDrift(clock, 1.0);

    clock.Seek(70.0);
    const double afterSeek = WorstDrift(clock, 0.6);

    clock.Pause();
    SDL_Delay(300);
    const double pausedAt = clock.Time();
    EXPECT_NEAR(pausedAt, 70.6, 0.2);
    clock.Resume();
    const double afterPause = WorstDrift(clock, 0.6);

    double afterLoops = 0.0;
    for (int i = 0; i < 4; ++i) {  // a 0.4 s loop from 50 s
        clock.Seek(50.0);
        afterLoops = std::max(afterLoops, WorstDrift(clock, 0.4));
    }
    std::printf("drift (music as heard - clock), worst |s|: playing %.3f, after seek %.3f, after pause %.3f, "
                "over loops %.3f; corrections %d\n",
                playing, afterSeek, afterPause, afterLoops, clock.Corrections());
    RecordProperty("drift_ms_after_seek", static_cast<int>(afterSeek * 1000));
    RecordProperty("drift_ms_after_pause", static_cast<int>(afterPause * 1000));
    RecordProperty("drift_ms_over_loops", static_cast<int>(afterLoops * 1000));
    for (double drift : {playing, afterSeek, afterPause, afterLoops})
        EXPECT_LT(drift, 2 * ShowClock::Tolerance);
}
