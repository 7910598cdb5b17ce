/*
 * Implements the fixture with a single hidden 64x64 window and engine that every test in the
 * program shares through function-local statics, a single offscreen target of Width x Height, and
 * the parts created once from the build's data. Target and Parts each call OpenEngine first,
 * because nothing can be created before the engine starts. Frame draws through the player's own
 * frame routine and Manual rebuilds a frame by hand, so tests compare the two pictures with
 * DifferentPixels. LitPixels and DifferentPixels walk the packed RGB bytes three at a time.
 */
#include "ShowFixture.h"

#include "base/TimeListeners.h"
#include "base/Utf8.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "platform/Window.h"
#include "player/Demopart.h"
#include "player/Demoparts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// If the window fails to open, the static keeps null and every later call returns null without
// trying again, so SetUp's assertion fails each test instead of crashing.
PlatformWindow* OpenEngine() {
    static std::unique_ptr<PlatformWindow> window = [] {
        std::unique_ptr<PlatformWindow> opened = PlatformWindow::Open({64, 64, false, true});
        if (opened != nullptr) {
            StartEngine(&PlatformWindow::GLEntryPoint);
            Device->ResetState();
        }
        return opened;
    }();
    return window.get();
}

}  // namespace

int LitPixels(const Picture& picture) {
    int lit = 0;
    for (std::size_t i = 0; i + 2 < picture.size(); i += 3)
        if (std::max({picture[i], picture[i + 1], picture[i + 2]}) > 24)
            ++lit;
    return lit;
}

int DifferentPixels(const Picture& a, const Picture& b) {
    if (a.size() != b.size())
        return static_cast<int>(std::max(a.size(), b.size()) / 3);
    int different = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(a[i + c] - b[i + c]) > 8) {
                ++different;
                break;
            }
    return different;
}

void ShowFixture::SetUp() {
    ASSERT_NE(OpenEngine(), nullptr) << "no OpenGL context";
    ASSERT_NE(Target(), nullptr);
    Target()->Bind();
    Device->SetViewport(0, 0, Width, Height, 0.0f, 1.0f);
}

FrameView ShowFixture::View() { return {Target(), 0, 0, Width, Height}; }

RenderTarget* ShowFixture::Target() {
    // Null when the engine did not start; SetUp asserts on it before any test draws.
    static std::unique_ptr<RenderTarget> target = OpenEngine() ? Device->CreateRenderTarget(Width, Height, 1) : nullptr;
    return target.get();
}

const Timeline& ShowFixture::ShowTimeline() {
    static const Timeline timeline =
        ReadTimeline(JoinPath(WidenPath(VYN_DATA_DIR), TimelineFileName)).value_or(Timeline{});
    return timeline;
}

const PartList& ShowFixture::Parts() {
    // The engine has to exist before documents load.
    static const OwnedParts parts(OpenEngine() == nullptr ? PartList{}
                                                          : CreateDemoparts(ShowTimeline(), WidenPath(VYN_DATA_DIR)));
    return parts.list;
}

TimelinePart* ShowFixture::Part(const std::string& name) {
    for (Demopart* part : Parts())
        if (auto* timelinePart = dynamic_cast<TimelinePart*>(part); timelinePart && timelinePart->GetName() == name)
            return timelinePart;
    return nullptr;
}

Picture ShowFixture::Frame(float t) {
    RenderShowFrame(Parts(), t, View());
    return Read();
}

Picture ShowFixture::Manual(float t, const std::vector<Demopart*>& parts) {
    BroadcastTime(t);
    Device->Clear(true, true, 0);
    for (Demopart* part : parts)
        part->Render(t - part->GetTimeRange().x, View().Size());
    return Read();
}

Picture ShowFixture::Read() {
    Picture rgb;
    Target()->ReadRGB(rgb);
    return rgb;
}
