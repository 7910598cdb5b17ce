#include "player/OffscreenShow.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "drawing/RenderTarget.h"
#include "player/Demoparts.h"
#include "player/Timeline.h"

std::unique_ptr<OffscreenShow> OffscreenShow::Create(const Timeline& timeline, const std::wstring& dataDirectory,
                                                     int width, int height, int samples) {
    return Create(width, height, samples, [&] { return CreateDemoparts(timeline, dataDirectory); });
}

std::unique_ptr<OffscreenShow> OffscreenShow::Create(int width, int height, int samples,
                                                     const std::function<PartList()>& makeParts) {
    std::unique_ptr<OffscreenShow> show(new OffscreenShow());
    show->target = Device->CreateRenderTarget(width, height, samples);
    if (show->target == nullptr)
        return nullptr;
    // Bound first: the parts warm up on the framebuffer they will draw into.
    // llvmpipe keeps a program's gl_FragCoord (its flip and height) from the
    // framebuffer its uniforms last changed in, and a glUniform of the value
    // a program holds changes nothing: a part warmed up in the window would
    // draw upside down here wherever it reads gl_FragCoord, until a uniform
    // of it changes.
    show->target->Bind();
    Device->SetViewport(0, 0, width, height, 0.0f, 1.0f);
    show->parts = makeParts();
    if (show->parts.empty())
        return nullptr;
    return show;
}

// The parts' documents hold GPU objects: they go while the engine runs.
OffscreenShow::~OffscreenShow() { DestroyParts(parts); }

int OffscreenShow::Width() const { return target->Width(); }

int OffscreenShow::Height() const { return target->Height(); }

int OffscreenShow::Samples() const { return target->Samples(); }

FrameView OffscreenShow::Frame() const { return {target.get(), 0, 0, Width(), Height()}; }

void OffscreenShow::Draw(float t) { RenderShowFrame(parts, t, Frame()); }

void OffscreenShow::Resolve() { target->Resolve(); }

void OffscreenShow::Read(std::vector<unsigned char>& picture) { target->ReadRGB(picture); }

const std::vector<unsigned char>& OffscreenShow::Render(float t) {
    Draw(t);
    Read(rgb);
    return rgb;
}
