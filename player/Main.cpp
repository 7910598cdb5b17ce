// vyn-player: plays the show fullscreen with its music, then exits.
//
// It plays what data/timeline.json describes.
//
// Exit status: 0 after the show ran to its end or was left with Escape or by
// closing the window; 1 when the timeline file is missing or broken, when
// there is no window or OpenGL context, or when no demo part could be created
// (the log says why).

#include "base/LogListener.h"
#include "base/Logger.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "platform/Clock.h"
#include "platform/Music.h"
#include "platform/Window.h"
#include "player/Demoparts.h"
#include "player/Show.h"
#include "player/Timeline.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

class WindowShowHost : public ShowHost {
public:
    WindowShowHost(PlatformWindow& showWindow, std::uint32_t startMilliseconds)
        : window(showWindow), start(startMilliseconds) {}

    float ShowTime() override { return ShowSeconds(start, ClockMilliseconds()); }
    void HandleOneEvent() override { window.HandleOneEvent(); }
    bool EscapePressed() override { return window.EscapePressed(); }
    bool CloseRequested() override { return window.CloseRequested(); }
    void Present() override { window.Present(); }

private:
    PlatformWindow& window;
    std::uint32_t start;
};

}  // namespace

int main() {
    RegisterStderrLogListener();

    const std::wstring dataDirectory = L"data";
    const std::optional<Timeline> timeline =
        ReadTimeline((std::filesystem::path(dataDirectory) / TimelineFileName).wstring());
    if (!timeline)
        return 1;

    Music music;
    std::vector<std::string> devices = music.DeviceNames();
    for (std::size_t i = 0; i < devices.size(); ++i)
        Logger::Log(LogInfo, L"[WinMain():84]: ", "dev %d: %s\n", static_cast<int>(i + 1), devices[i].c_str());
    if (!music.Start())
        Logger::Log(LogError, L"[WinMain():87]: ", "Can't initialize BASS");
    music.OpenStream(("data/" + timeline->soundtrack).c_str());  // reports a soundtrack it cannot play

    std::unique_ptr<PlatformWindow> window = PlatformWindow::Open();
    if (window == nullptr) {
        music.Free();
        return 1;
    }

    StartEngine();
    Device->ResetState();
    PartList parts = CreateDemoparts(*timeline, dataDirectory);
    if (parts.empty()) {
        StopEngine();
        music.Free();
        return 1;
    }
    ViewportSize = vec2(1280.0f, 720.0f);

    music.Play();
    WindowShowHost host(*window, ClockMilliseconds());
    RunShow(parts, timeline->length, host);

    DestroyParts(parts);
    StopEngine();
    music.Free();
    return 0;
}
