#pragma once
// RenderTarget on OpenGL framebuffer objects. With one sample, a framebuffer
// with a colour and a depth renderbuffer that is drawn and read directly.
// With more, the drawn framebuffer has multisampled renderbuffers and a
// second, single-sampled framebuffer receives the resolve (a blit) before
// reading.
//
// What this does NOT do: go through the device's state caches or its
// counted calls; it calls the process's entry points (GLFunctions.h)
// straight. A framebuffer binding is state the caches do not hold, and
// reading back is not a per-draw call worth counting.

#include "drawing/RenderTarget.h"

#include <memory>

class RenderTargetOpenGL : public RenderTarget {
public:
    // Null, after one error line, when the size is outside 1 up to the
    // driver's renderbuffer limit, the samples are below 1, or the
    // framebuffer is incomplete. More samples than the driver gives are
    // lowered to its most, with a warning.
    static std::unique_ptr<RenderTargetOpenGL> Create(int width, int height, int samples);
    ~RenderTargetOpenGL() override;
    RenderTargetOpenGL(const RenderTargetOpenGL&) = delete;
    RenderTargetOpenGL& operator=(const RenderTargetOpenGL&) = delete;

    void Bind() override;
    void Resolve() override;
    void ReadRGB(std::vector<unsigned char>& rgb) override;
    void Present(int x, int y) override;

private:
    RenderTargetOpenGL(int pixelsWide, int pixelsHigh, int samplesPerPixel)
        : RenderTarget(pixelsWide, pixelsHigh, samplesPerPixel) {}
    // The framebuffer that holds the single-sampled picture, after a resolve
    // when the target is multisampled.
    unsigned int Resolved();

    unsigned int drawn = 0;  // framebuffer drawn into
    unsigned int colour = 0;
    unsigned int depth = 0;
    unsigned int resolved = 0;  // framebuffer of the resolve; 0 with one sample
    unsigned int resolvedColour = 0;
    std::vector<unsigned char> row;  // one row, for turning the picture upright
};
