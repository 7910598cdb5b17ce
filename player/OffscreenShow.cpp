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
    // Bound first: the parts warm up on the framebuffer they will draw into.
    show->Bind();
    show->parts = CreateDemoparts(timeline, dataDirectory);
    if (show->parts.empty())
        return nullptr;
    return show;
}

// The parts' documents hold GPU objects: they go while the engine runs.
OffscreenShow::~OffscreenShow() { DestroyParts(parts); }

void OffscreenShow::Bind() {
    target->Bind();
    Device->SetViewport(0, 0, Width(), Height(), 0.0f, 1.0f);
    ViewportSize = vec2(static_cast<float>(Width()), static_cast<float>(Height()));
}

int OffscreenShow::Width() const { return target->Width(); }

int OffscreenShow::Height() const { return target->Height(); }

void OffscreenShow::Draw(float t) {
    // Set every time: another target or viewport may have been used between.
    Bind();
    RenderShowFrame(parts, t);
}

void OffscreenShow::Resolve() { target->Resolve(); }

void OffscreenShow::Read(std::vector<unsigned char>& picture) { target->ReadRGB(picture); }

const std::vector<unsigned char>& OffscreenShow::Render(float t) {
    Draw(t);
    Read(rgb);
    return rgb;
}
