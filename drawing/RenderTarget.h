#pragma once
// An offscreen picture to render into: an RGBA8 colour buffer and a 24-bit
// depth buffer of a fixed size, with 1 (no multisampling) or more samples a
// pixel. Made by DrawingAPI::CreateRenderTarget and owned by the caller; its
// GPU objects live as long as it does, and a current context is needed
// throughout.
//
// A multisampled target resolves its samples (each pixel the mean of its
// samples) whenever it is read or presented; a target with one sample is
// read as it was drawn.
//
// What this does NOT do: set the viewport (the caller does, through the
// device), keep several colour buffers, or scale when presenting.

#include <vector>

class RenderTarget {
public:
    virtual ~RenderTarget() = default;

    int Width() const { return width; }      // pixels
    int Height() const { return height; }    // pixels
    int Samples() const { return samples; }  // per pixel, 1 or more

    // Makes it the framebuffer that draws; until then draws go where they went.
    virtual void Bind() = 0;
    // The picture as R, G, B, A bytes, top row first, into rgba (resized to
    // width * height * 4; no allocation once it has that size). Leaves the
    // target bound for drawing.
    virtual void ReadRGBA(std::vector<unsigned char>& rgba) = 0;
    // Clears the window's framebuffer to black and copies the picture,
    // resolved, into it with its lower left corner at (x, y) window pixels
    // (y up); leaves the window's framebuffer bound for drawing. The clear
    // colour the device keeps is not touched.
    virtual void Present(int x, int y) = 0;

protected:
    RenderTarget(int pixelsWide, int pixelsHigh, int samplesPerPixel)
        : width(pixelsWide), height(pixelsHigh), samples(samplesPerPixel) {}

private:
    int width;
    int height;
    int samples;
};
