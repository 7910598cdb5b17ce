// The live session's keys, pushed as SDL key events through SDL's own queue,
// against a show clock on a hand-moved wall clock.

#include "tools/live/Transport.h"

#include "platform/ShowClock.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        clock.Start(0.0);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // Presses a key and lets the transport see the queue, as a frame does.
    void Press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        SDL_Event up = event;
        up.type = SDL_KEYUP;
        ASSERT_EQ(SDL_PushEvent(&up), 1);
        while (SDL_PollEvent(&event) != 0)
            transport.HandleEvent(event);
    }
    double Frame(double seconds) {
        wall += seconds;
        return transport.Advance();
    }

    double wall = 0.0;
    ShowClock clock{nullptr, [this] { return wall; }};
    // Part starts as the show has them: one before 0, two parts at 84.
    Transport transport{clock, {0.0, -3.0, 84.0, 84.0, 107.624, 60.0, 72.0}, 112.0};
};

}  // namespace

TEST_F(TransportTest, SeeksStepAndClampToTheShow) {
    EXPECT_DOUBLE_EQ(Frame(30.0), 30.0);
    Press(SDLK_RIGHT);
    EXPECT_DOUBLE_EQ(Frame(0.0), 31.0);
    Press(SDLK_LEFT, KMOD_LSHIFT);
    EXPECT_DOUBLE_EQ(Frame(0.5), 21.5);
    Press(SDLK_RIGHT, KMOD_RSHIFT);
    Press(SDLK_RIGHT, KMOD_RSHIFT);
    EXPECT_DOUBLE_EQ(Frame(0.0), 41.5);
    Press(SDLK_HOME);
    EXPECT_DOUBLE_EQ(Frame(0.25), 0.25);
    Press(SDLK_LEFT, KMOD_SHIFT);
    EXPECT_DOUBLE_EQ(Frame(0.0), 0.0);
    Press(SDLK_a);  // not a transport key
    EXPECT_DOUBLE_EQ(Frame(1.0), 1.0);
}

TEST_F(TransportTest, SpacePausesAndResumes) {
    Frame(10.0);
    Press(SDLK_SPACE);
    EXPECT_TRUE(clock.Paused());
    EXPECT_DOUBLE_EQ(Frame(5.0), 10.0);
    Press(SDLK_RIGHT);  // seeking while paused stays paused
    EXPECT_DOUBLE_EQ(Frame(5.0), 11.0);
    Press(SDLK_SPACE);
    EXPECT_FALSE(clock.Paused());
    EXPECT_DOUBLE_EQ(Frame(2.0), 13.0);
}

TEST_F(TransportTest, PageKeysJumpBetweenPartStarts) {
    Frame(30.0);
    Press(SDLK_PAGEDOWN);
    EXPECT_DOUBLE_EQ(Frame(0.0), 60.0);
    Press(SDLK_PAGEDOWN);
    Press(SDLK_PAGEDOWN);
    EXPECT_DOUBLE_EQ(Frame(0.0), 84.0);  // two parts start there: one stop
    Press(SDLK_PAGEDOWN);
    Press(SDLK_PAGEDOWN);  // no part after the last: stays
    EXPECT_NEAR(Frame(1.0), 108.624, 1e-9);
    Press(SDLK_PAGEUP);  // a second into a part: its own start
    EXPECT_DOUBLE_EQ(Frame(0.2), 107.824);
    Press(SDLK_PAGEUP);  // just after a start: the part before
    EXPECT_DOUBLE_EQ(Frame(0.0), 84.0);
    Press(SDLK_PAGEUP);
    Press(SDLK_PAGEUP);
    Press(SDLK_PAGEUP);
    Press(SDLK_PAGEUP);
    EXPECT_DOUBLE_EQ(Frame(0.0), 0.0);
}

TEST_F(TransportTest, ALoopPlaysOverAndOverUntilCleared) {
    Frame(20.0);
    Press(SDLK_LEFTBRACKET);
    EXPECT_DOUBLE_EQ(Frame(4.0), 24.0);
    Press(SDLK_RIGHTBRACKET);  // the end is set: back to the start at once
    ASSERT_TRUE(transport.Looping());
    EXPECT_DOUBLE_EQ(*transport.LoopStart(), 20.0);
    EXPECT_DOUBLE_EQ(*transport.LoopEnd(), 24.0);
    EXPECT_DOUBLE_EQ(Frame(0.0), 20.0);
    EXPECT_DOUBLE_EQ(Frame(3.5), 23.5);
    EXPECT_DOUBLE_EQ(Frame(0.5), 20.0);  // loop end -> loop start
    EXPECT_DOUBLE_EQ(Frame(1.0), 21.0);
    EXPECT_DOUBLE_EQ(Frame(3.9), 20.0);

    Press(SDLK_RIGHT, KMOD_SHIFT);  // a seek past the end plays on
    EXPECT_DOUBLE_EQ(Frame(1.0), 31.0);
    Press(SDLK_LEFT, KMOD_SHIFT);
    Press(SDLK_BACKSLASH);
    EXPECT_FALSE(transport.Looping());
    EXPECT_DOUBLE_EQ(Frame(10.0), 31.0);
}

TEST_F(TransportTest, TheShowsEndHoldsItsLastFrameAndASeekFromTherePlays) {
    Frame(110.0);
    const double last = Frame(5.0);
    EXPECT_TRUE(clock.Paused());
    // A part whose window ends at the length is still on screen there, as
    // the show's frames take their time.
    EXPECT_LT(static_cast<float>(last), 112.0f);
    EXPECT_NEAR(last, 112.0, 1e-4);
    EXPECT_DOUBLE_EQ(Frame(5.0), last);
    Press(SDLK_SPACE);  // from the top
    EXPECT_FALSE(clock.Paused());
    EXPECT_DOUBLE_EQ(Frame(1.0), 1.0);

    Frame(200.0);
    ASSERT_TRUE(clock.Paused());
    Press(SDLK_HOME);
    EXPECT_FALSE(clock.Paused()) << "the end's pause is not the user's";
    EXPECT_DOUBLE_EQ(Frame(1.0), 1.0);

    Press(SDLK_SPACE);  // the user's own pause stays
    Press(SDLK_HOME);
    EXPECT_TRUE(clock.Paused());
    EXPECT_DOUBLE_EQ(Frame(1.0), 0.0);
}

// A timeline saved shorter stops the show at its new end; saved back longer,
// the show plays on from there. A pause of the user's own stays.
TEST_F(TransportTest, AShowMadeLongerAgainPlaysOnFromItsShorterEnd) {
    Frame(50.0);
    transport.SetShow({0.0}, 40.0);
    EXPECT_DOUBLE_EQ(Frame(1.0), transport.LastInstant());
    EXPECT_TRUE(clock.Paused());
    transport.SetShow({0.0}, 112.0);
    EXPECT_FALSE(clock.Paused());
    EXPECT_NEAR(Frame(2.0), 42.0, 1e-4);

    // Paused by the user at the end, it stays so.
    transport.SetShow({0.0}, 40.0);
    EXPECT_DOUBLE_EQ(Frame(1.0), transport.LastInstant());
    Press(SDLK_SPACE);
    Press(SDLK_SPACE);
    EXPECT_TRUE(clock.Paused());
    transport.SetShow({0.0}, 112.0);
    EXPECT_TRUE(clock.Paused());
    EXPECT_NEAR(Frame(1.0), 0.0, 1e-9);
}

TEST_F(TransportTest, WindowKeysAreRemembered) {
    EXPECT_FALSE(transport.OverlayVisible());
    Press(SDLK_TAB);
    EXPECT_TRUE(transport.OverlayVisible());
    Press(SDLK_f);
    EXPECT_TRUE(transport.Fullscreen());
    Press(SDLK_f);
    EXPECT_FALSE(transport.Fullscreen());
    EXPECT_FALSE(transport.QuitRequested());
    Press(SDLK_ESCAPE);
    EXPECT_TRUE(transport.QuitRequested());
}
