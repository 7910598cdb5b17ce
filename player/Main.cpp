// vyn-player: plays the show with its music, fullscreen at the display's own
// resolution (or in a window), then exits. `vyn-player --help` lists the
// options and keys.
//
// It plays what the timeline.json of the show's folder describes: the folder
// named with --data, else the first found in ShowFolder's search order. It
// writes nothing anywhere, so that it runs from read-only media: its log
// goes to standard error, and the driver is asked to keep no shader cache.
//
// Exit status (platform/ExitStatus.h): 0 after the show ran to its end or was
// left with Escape or by closing the window; 2 when the timeline file is
// missing or broken, or no demo part could be created; 3 for an unusable
// command line; 4 when there is no display, window or OpenGL context (the log
// says why); 130 or 143 when SIGINT or SIGTERM stopped it, at any stage.

#include "base/Interruption.h"
#include "base/LogListener.h"
#include "base/Utf8.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/Music.h"
#include "platform/Window.h"
#include "player/Demoparts.h"
#include "player/PlayerMessages.h"
#include "player/Show.h"
#include "player/ShowFolder.h"
#include "player/ShowPicture.h"
#include "player/ShowScreen.h"
#include "player/Timeline.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* Description =
    "Plays the show with its music, fullscreen at the display's own resolution, the picture kept\n"
    "at 16:9 with black bars where the screen has another shape. Plays what the timeline.json of\n"
    "the show's folder describes: its documents and its soundtrack. Without --data, the folder is\n"
    "the first that holds a timeline.json of: data/ in the working directory, data/ beside the\n"
    "program, and the installed example show (share/vyn/example). Writes nothing anywhere.";

constexpr const char* Footer =
    "Keys: Escape ends the show; so does closing the window. The mouse cursor is hidden.\n"
    "Without a sound card the show plays silently (one log line says so). Without a display it\n"
    "cannot play: run it under xvfb-run, or use `vyn capture` to make a video.\n"
    "Exit status: 0 the show ended; 2 no timeline or no demo part; 3 unusable command line; 4 no\n"
    "display, window or OpenGL context; 130 or 143 stopped by SIGINT or SIGTERM.";

// The window's framebuffer is read every frame, so a window the user
// resizes keeps its picture whole. SIGINT and SIGTERM end the show as a
// closed window does.
class WindowShowHost : public ShowHost {
public:
    WindowShowHost(PlatformWindow& showWindow, ShowScreen& showScreen, const Interruption& signals,
                   std::uint32_t startMilliseconds)
        : window(showWindow), screen(showScreen), interruption(signals), start(startMilliseconds) {}

    float ShowTime() override { return ShowSeconds(start, ClockMilliseconds()); }
    void HandleOneEvent() override { window.HandleOneEvent(); }
    bool EscapePressed() override { return window.EscapePressed(); }
    bool CloseRequested() override { return window.CloseRequested() || interruption.Signal() != 0; }
    FrameView Frame() override { return screen.Frame(); }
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
    const Interruption& interruption;
    std::uint32_t start;
};

// What the show ends with when a signal stopped it.
int Stopped() { return ExitInterrupted(Interruption::Received()); }

}  // namespace

int main(int argc, char** argv) {
    RegisterStderrLogListener();
    // First: before SDL starts, and before any file is opened.
    Interruption interruption;

    CLI::App app(Description, "vyn-player");
    CommandLine::Prepare(app);
    app.footer(Footer);
    WindowOptions windowOptions;
    windowOptions.width = ShowWidth;
    windowOptions.height = ShowHeight;
    CLI::Option* windowed = CommandLine::AddPictureSize(app, "--window", windowOptions.width, windowOptions.height,
                                                        "play in a window of this size instead of fullscreen");
    windowed->default_str("");
    int samples = 4;
    CommandLine::AddSamples(app, "--msaa", samples);
    std::string named;
    app.add_option("--data", named, "the show's folder: its timeline.json, documents and soundtrack")->type_name("DIR");
    const int early = CommandLine::Read(app, argc, argv);
    if (early >= 0)
        return early;
    windowOptions.fullscreen = windowed->count() == 0;
    windowOptions.resizable = !windowOptions.fullscreen;
    windowOptions.hideCursor = true;
    // Nothing is written: no shader cache in the home folder either (Mesa's,
    // NVIDIA's). The show compiles its programs once, before it starts. A
    // choice made in the environment stands.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    setenv("__GL_SHADER_DISK_CACHE", "0", 0);

    const std::string folder = named.empty() ? ShowFolder::Find() : named;
    if (folder.empty())
        return ExitFailed;
    const std::wstring dataDirectory = WidenPath(folder);
    const std::optional<Timeline> timeline = ReadTimeline(JoinPath(dataDirectory, TimelineFileName));
    if (interruption.Signal() != 0)
        return Stopped();
    if (!timeline)
        return ExitFailed;

    Music music;
    std::vector<std::string> devices = music.DeviceNames();
    for (std::size_t i = 0; i < devices.size(); ++i)
        Log(PlayerMessages::AudioDevice, static_cast<int>(i + 1), devices[i].c_str());
    if (!music.Start())
        Log(PlayerMessages::CannotInitializeBass);
    // Reports a soundtrack it cannot play.
    music.OpenStream(TimelineFilePath(folder, timeline->soundtrack).c_str());

    std::unique_ptr<PlatformWindow> window = PlatformWindow::Open(windowOptions);
    if (window == nullptr) {
        music.Free();
        return ExitNoContext;
    }

    if (!StartEngine(&PlatformWindow::GLEntryPoint)) {
        StopEngine();
        music.Free();
        return ExitNoContext;
    }
    Device->ResetState();
    // The picture's target is bound before the parts are made, so that they
    // warm up on the framebuffer they will draw into.
    ShowScreen screen(samples);
    WindowShowHost::PrepareScreen(*window, screen);
    PartList parts = CreateDemoparts(*timeline, dataDirectory);
    if (parts.empty() || interruption.Signal() != 0) {
        DestroyParts(parts);
        StopEngine();
        music.Free();
        return interruption.Signal() != 0 ? Stopped() : ExitFailed;
    }

    music.Play();
    WindowShowHost host(*window, screen, interruption, ClockMilliseconds());
    RunShow(parts, timeline->length, host);

    DestroyParts(parts);
    StopEngine();
    music.Free();
    return interruption.Signal() != 0 ? Stopped() : ExitOk;
}
