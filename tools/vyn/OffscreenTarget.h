#pragma once
// A framebuffer object with a colour (RGBA8) and a depth (24-bit)
// renderbuffer, for rendering without showing anything. Needs a current
// OpenGL context with its entry points loaded (the drawing device does that).

#include <memory>
#include <vector>

class OffscreenTarget {
public:
    // Null, after one error line, when the size is beyond the driver's limit
    // or the framebuffer is incomplete.
    static std::unique_ptr<OffscreenTarget> Create(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Makes it the framebuffer that draws and reads.
    void Bind();
    // The colour buffer as R, G, B bytes, top row first.
    std::vector<unsigned char> ReadRGB() const;

    int Width() const { return width; }
    int Height() const { return height; }

private:
    OffscreenTarget(int pixelsWide, int pixelsHigh) : width(pixelsWide), height(pixelsHigh) {}

    int width;
    int height;
    unsigned int framebuffer = 0;
    unsigned int colour = 0;
    unsigned int depth = 0;
};
