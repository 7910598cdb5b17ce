// The SDL window, its context and input, and the music on SDL2_mixer.
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "platform/Music.h"
#include "platform/PlatformMessages.h"
#include "platform/Window.h"
#include "DriverGL.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

void Push(Uint32 type, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

}  // namespace

TEST(PlatformWindows, GiveACompatibilityContextWithDepthAndDoubleBuffering) {
    std::unique_ptr<PlatformWindow> window = PlatformWindow::Open({320, 180, false, true});
    ASSERT_NE(window, nullptr) << "no display: run under xvfb-run";
    EXPECT_GE(window->GLVersion(), 32);
    int value = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &value);
    EXPECT_GE(value, 24);
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value);
    EXPECT_EQ(value, 1);
    GLint profile = 0;
    glGetIntegerv(0x9126 /* GL_CONTEXT_PROFILE_MASK */, &profile);
    EXPECT_EQ(profile & 1, 0) << "a core profile would need vertex array objects";
    window->Present();
}

TEST(PlatformWindows, HandleOneEventPerCallAndRememberAQuit) {
    std::unique_ptr<PlatformWindow> window = PlatformWindow::Open({64, 64, false, true});
    ASSERT_NE(window, nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Push(SDL_USEREVENT);
    Push(SDL_QUIT);
    window->HandleOneEvent();
    EXPECT_FALSE(window->CloseRequested());
    window->HandleOneEvent();
    EXPECT_TRUE(window->CloseRequested());
}

TEST(PlatformWindows, EscapePressedSinceTheLastQueryIsReportedOnce) {
    std::unique_ptr<PlatformWindow> window = PlatformWindow::Open({64, 64, false, true});
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->EscapePressed());
    // Pressed and released between two frames, still queued behind other
    // events: the next query sees it anyway.
    Push(SDL_USEREVENT);
    Push(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    Push(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(window->EscapePressed());
    EXPECT_FALSE(window->EscapePressed());
    Push(SDL_KEYDOWN, SDL_SCANCODE_A);
    EXPECT_FALSE(window->EscapePressed());
}

// SDL keeps one cursor setting for all windows: each window sets its own.
TEST(PlatformWindows, HideTheMouseCursorWhenAskedAndOnlyThen) {
    for (bool hide : {true, false, true}) {
        WindowOptions options{64, 64, false, false, true};
        options.hideCursor = hide;
        std::unique_ptr<PlatformWindow> window = PlatformWindow::Open(options);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), hide ? SDL_DISABLE : SDL_ENABLE) << "hide " << hide;
    }
}

TEST(PlatformMusic, WithoutAudioNothingStartsAndNothingFails) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Music music;
    EXPECT_TRUE(music.DeviceNames().empty());
    EXPECT_FALSE(music.Start());
    music.OpenStream("data/013b.mp3");
    music.Play();
    EXPECT_FALSE(music.Free());
    unsetenv("SDL_AUDIODRIVER");
}

// A soundtrack that cannot be played is named once, and the show goes on
// silently, with audio or without.
TEST(PlatformMusic, ASoundtrackThatCannotBePlayedIsReportedOnceAndPlaysSilently) {
    const ScratchFolder scratch("music-test");
    const std::string dir = scratch.Path().string();
    scratch.Write("empty.mp3", "");
    scratch.Write("noise.mp3", "this is not music at all, just a few words of text\n");
    ASSERT_EQ(mkfifo((dir + "/pipe.mp3").c_str(), 0600), 0);
    struct Case {
        const char* driver;
        std::string path;
        const char* problem;
    };
    const Case cases[] = {
        {"dummy", dir + "/missing.mp3", "(No such file or directory)"},
        {"dummy", dir + "/empty.mp3", "(it is empty)"},
        {"dummy", dir, "(it is a folder, not a regular file)"},
        // Neither waited on nor read: a pipe nobody writes held the player
        // in open(), and /dev/zero filled its memory.
        {"dummy", dir + "/pipe.mp3", "(it is a named pipe, not a regular file)"},
        {"dummy", "/dev/zero", "(it is a character device, not a regular file)"},
        {"dummy", dir + "/noise.mp3", "("},
        {"no-such-driver", dir + "/missing.mp3", "(No such file or directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        LogCapture log;
        Music music;
        music.Start();
        EXPECT_FALSE(music.OpenStream(c.path.c_str()));
        music.Play();
        music.Free();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogError);
        // The driver's own words follow the problem, inside the brackets.
        const std::string line = MessageLine(PlatformMessages::CannotPlaySoundtrack, c.path.c_str(), "\x01");
        const std::string head = line.substr(0, line.find('\x01'));
        const std::string tail = line.substr(line.find('\x01') + 1);
        EXPECT_EQ(log.Lines()[0].utf8.rfind(head + (c.problem + 1), 0), 0u) << log.Lines()[0].utf8;
        EXPECT_TRUE(log.Lines()[0].utf8.ends_with(tail)) << log.Lines()[0].utf8;
    }
    unsetenv("SDL_AUDIODRIVER");
}

// The show's soundtrack as peaks for a waveform: every peak a loudness from 0
// to 1, the music heard across its length, silence at its very end; none
// without audio, and none of a file that is not music.
TEST(PlatformMusic, PeaksFollowTheSoundtracksLoudness) {
    const std::string soundtrack = std::string(VYN_DATA_DIR) + "/013b.mp3";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        Music music;
        ASSERT_TRUE(music.Start());
        std::vector<float> peaks;
        double seconds = 0.0;
        ASSERT_TRUE(music.Peaks(soundtrack.c_str(), 112, peaks, seconds));
        ASSERT_EQ(peaks.size(), 112u);
        EXPECT_NEAR(seconds, 112.0, 3.0);
        int loud = 0;
        for (float peak : peaks) {
            EXPECT_GE(peak, 0.0f);
            EXPECT_LE(peak, 1.0f);
            loud += peak > 0.05f;
        }
        EXPECT_GT(loud, 90) << "music through most of the show";
        EXPECT_FALSE(music.Peaks("/dev/zero", 16, peaks, seconds));
        music.Free();
    }
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Music silent;
    std::vector<float> peaks;
    double seconds = 0.0;
    EXPECT_FALSE(silent.Start());
    EXPECT_FALSE(silent.Peaks(soundtrack.c_str(), 16, peaks, seconds));
    unsetenv("SDL_AUDIODRIVER");
}
