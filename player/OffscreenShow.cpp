#include "player/OffscreenShow.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "drawing/RenderTarget.h"
#include "player/Demoparts.h"
#include "player/Timeline.h"

std::unique_ptr<OffscreenShow> OffscreenShow::Create(const Timeline& timeline, const std::wstring& dataDirectory,
                                                     int width, int height, int samples) {
    std::unique_ptr<OffscreenShow> show(new OffscreenShow());
    show->target = Device->CreateRenderTarget(width, height, samples);
    if (show->target == nullptr)
        return nullptr;
    show->parts = CreateDemoparts(timeline, dataDirectory);
    if (show->parts.empty())
        return nullptr;
    return show;
}

OffscreenShow::~OffscreenShow() = default;

int OffscreenShow::Width() const { return target->Width(); }

int OffscreenShow::Height() const { return target->Height(); }

const std::vector<unsigned char>& OffscreenShow::Render(float t) {
    // Set every time: another target or viewport may have been used between.
    target->Bind();
    Device->SetViewport(0, 0, Width(), Height(), 0.0f, 1.0f);
    ViewportSize = vec2(static_cast<float>(Width()), static_cast<float>(Height()));
    RenderShowFrame(parts, t);
    target->ReadRGBA(rgba);
    return rgba;
}
