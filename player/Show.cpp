/*
 * Runs the frame loop: RunShow asks the host for the time and calls StepShow until it returns
 * false; each step broadcasts the time, then draws through DrawShowFrame and presents.
 */
#include "Show.h"

#include "base/TimeListeners.h"
#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "drawing/RenderTarget.h"
#include "player/Demopart.h"

void DestroyParts(PartList& parts) {
    for (Demopart* part : parts)
        delete part;
    parts.clear();
}

float ShowSeconds(std::uint32_t startMilliseconds, std::uint32_t nowMilliseconds) {
    // Unsigned subtraction wraps, so a counter passing 2^32 still gives the true difference: start
    // 4294967000, now 704 gives 1000 ms.
    std::uint32_t elapsed = nowMilliseconds - startMilliseconds;
    return static_cast<float>(elapsed) / 1000.0f;
}

void DrawShowFrame(const PartList& parts, float t, const FrameView& view) {
    if (view.target != nullptr)
        view.target->Bind();
    Device->SetViewport(view.x, view.y, view.width, view.height, 0.0f, 1.0f);
    Device->Clear(true, true, 0);
    const vec2 size = view.Size();
    for (Demopart* part : parts) {
        vec2 window = part->GetTimeRange();
        // Half-open test: at t = 60 Quibo [0, 60) is skipped, and Julia [60, 72) renders at local
        // time 0.
        if (window.x <= t && t < window.y)
            part->Render(t - window.x, size);
    }
}

void RenderShowFrame(const PartList& parts, float t, const FrameView& view) {
    BroadcastTime(t);
    DrawShowFrame(parts, t, view);
}

bool StepShow(const PartList& parts, float t, float length, ShowHost& host) {
    BroadcastTime(t);
    host.HandleOneEvent();
    if (host.EscapePressed() || host.CloseRequested() || t > length)
        return false;
    DrawShowFrame(parts, t, host.Frame());
    host.Present();
    return true;
}

void RunShow(const PartList& parts, float length, ShowHost& host) {
    while (StepShow(parts, host.ShowTime(), length, host)) {
    }
}
