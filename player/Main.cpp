// vyn-player: plays the show with its music, fullscreen at the display's own
// resolution (or in a window), then exits. `vyn-player --help` lists the
// options and keys.
//
// It plays what data/timeline.json describes.
//
// Exit status: 0 after the show ran to its end or was left with Escape or by
// closing the window; 1 when the timeline file is missing or broken, when
// there is no window or OpenGL context, or when no demo part could be created
// (the log says why); 3 for an unusable command line.

#include "base/LogListener.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/Music.h"
#include "platform/Window.h"
#include "player/Demoparts.h"
#include "player/PlayerMessages.h"
#include "player/Show.h"
#include "player/ShowScreen.h"
#include "player/Timeline.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Description =
    "Plays the show with its music, fullscreen at the display's own resolution, the picture kept\n"
    "at 16:9 with black bars where the screen has another shape. Plays what data/timeline.json\n"
    "in the working directory describes: its documents and its soundtrack.";

constexpr const char* Footer =
    "Keys: Escape ends the show; so does closing the window.\n"
    "Without a sound card the show plays silently (one log line says so). Without a display it\n"
    "cannot play: run it under xvfb-run, or use `vyn capture` to make a video.\n"
    "Exit status: 0 the show ended; 1 no timeline, window, OpenGL context or demo part; 3\n"
    "unusable command line.";

// The window's framebuffer is read every frame, so a window the user
// resizes keeps its picture whole.
class WindowShowHost : public ShowHost {
public:
    WindowShowHost(PlatformWindow& showWindow, ShowScreen& showScreen, std::uint32_t startMilliseconds)
        : window(showWindow), screen(showScreen), start(startMilliseconds) {}

    float ShowTime() override { return ShowSeconds(start, ClockMilliseconds()); }
    void HandleOneEvent() override { window.HandleOneEvent(); }
    bool EscapePressed() override { return window.EscapePressed(); }
    bool CloseRequested() override { return window.CloseRequested(); }
    void Present() override {
        screen.Present();
        window.Present();
        PrepareScreen(window, screen);
    }

    static void PrepareScreen(PlatformWindow& window, ShowScreen& screen) {
        int width = 0, height = 0;
        window.DrawableSize(width, height);
        screen.Prepare(width, height);
    }

private:
    PlatformWindow& window;
    ShowScreen& screen;
    std::uint32_t start;
};

}  // namespace

int main(int argc, char** argv) {
    RegisterStderrLogListener();

    CLI::App app(Description, "vyn-player");
    CommandLine::Prepare(app);
    app.footer(Footer);
    WindowOptions windowOptions;
    CLI::Option* windowed = CommandLine::AddPictureSize(app, "--window", windowOptions.width, windowOptions.height,
                                                        "play in a window of this size instead of fullscreen");
    windowed->default_str("");
    int samples = 4;
    CommandLine::AddSamples(app, "--msaa", samples);
    const int early = CommandLine::Read(app, argc, argv);
    if (early >= 0)
        return early;
    windowOptions.fullscreen = windowed->count() == 0;
    windowOptions.resizable = !windowOptions.fullscreen;

    const std::wstring dataDirectory = L"data";
    const std::optional<Timeline> timeline =
        ReadTimeline((std::filesystem::path(dataDirectory) / TimelineFileName).wstring());
    if (!timeline)
        return 1;

    Music music;
    std::vector<std::string> devices = music.DeviceNames();
    for (std::size_t i = 0; i < devices.size(); ++i)
        Log(PlayerMessages::AudioDevice, static_cast<int>(i + 1), devices[i].c_str());
    if (!music.Start())
        Log(PlayerMessages::CannotInitializeBass);
    music.OpenStream(("data/" + timeline->soundtrack).c_str());  // reports a soundtrack it cannot play

    std::unique_ptr<PlatformWindow> window = PlatformWindow::Open(windowOptions);
    if (window == nullptr) {
        music.Free();
        return 1;
    }

    StartEngine(&PlatformWindow::GLEntryPoint);
    Device->ResetState();
    // The picture's target is bound before the parts are made, so that they
    // warm up on the framebuffer they will draw into.
    ShowScreen screen(samples);
    WindowShowHost::PrepareScreen(*window, screen);
    PartList parts = CreateDemoparts(*timeline, dataDirectory);
    if (parts.empty()) {
        StopEngine();
        music.Free();
        return 1;
    }

    music.Play();
    WindowShowHost host(*window, screen, ClockMilliseconds());
    RunShow(parts, timeline->length, host);

    DestroyParts(parts);
    StopEngine();
    music.Free();
    return 0;
}
