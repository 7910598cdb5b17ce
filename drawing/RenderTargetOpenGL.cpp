/*
 * Creates, binds, reads back and presents offscreen framebuffers through the driver's entry
 * points. Create checks size and samples against the driver's limits and builds the drawn
 * framebuffer. With more than one sample it also builds a single-sampled one, which Resolved blits
 * into before ReadRGB or Present reads.
 */
#include "drawing/RenderTargetOpenGL.h"

#include "drawing/DrawingMessages.h"
#include "drawing/DrawingOpenGL.h"

#include <algorithm>
#include <cstring>

namespace {

// The driver's own entry points: a target's calls are not the device's to
// count or cache.
const GLFunctions& GL() { return GLEntryPoints(); }

// A framebuffer with the renderbuffers attached; false when incomplete.
bool Assemble(unsigned int framebuffer, unsigned int colour, unsigned int depth) {
    GL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // The resolve framebuffer passes depth 0 and gets only a colour attachment, since only colour
    // is blitted into it.
    if (depth != 0)
        GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = GL().CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        Log(DrawingMessages::FramebufferIncomplete, static_cast<unsigned>(status));
    return status == GL_FRAMEBUFFER_COMPLETE;
}

unsigned int MakeRenderbuffer(GLenum format, int width, int height, int samples) {
    GLuint name = 0;
    GL().GenRenderbuffers(1, &name);
    GL().BindRenderbuffer(GL_RENDERBUFFER, name);
    if (samples > 1)
        GL().RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        GL().RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    GL().BindRenderbuffer(GL_RENDERBUFFER, 0);
    return name;
}

}  // namespace

std::unique_ptr<RenderTarget> DrawingOpenGL::CreateRenderTarget(int width, int height, int samples) {
    return RenderTargetOpenGL::Create(width, height, samples);
}

std::unique_ptr<RenderTargetOpenGL> RenderTargetOpenGL::Create(int width, int height, int samples) {
    GLint maxSide = 0;
    GLint maxSamples = 0;
    GL().GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSide);
    GL().GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (width < 1 || height < 1 || width > maxSide || height > maxSide) {
        Log(DrawingMessages::TargetTooLarge, width, height, static_cast<int>(maxSide));
        return nullptr;
    }
    if (samples < 1) {
        Log(DrawingMessages::SamplesOutOfRange, samples, static_cast<int>(maxSamples));
        return nullptr;
    }
    // More than the driver gives: the smoothest picture it can make, rather
    // than none.
    if (samples > 1 && samples > maxSamples) {
        // Example: asking for 8 from a driver allowing 4 gives 4. A driver reporting 0 gives 1,
        // which makes a single-sampled target.
        const int usable = std::max(1, static_cast<int>(maxSamples));
        Log(DrawingMessages::SamplesLowered, samples, usable);
        samples = usable;
    }
    std::unique_ptr<RenderTargetOpenGL> target(new RenderTargetOpenGL(width, height, samples));
    GL().GenFramebuffers(1, &target->drawn);
    target->colour = MakeRenderbuffer(GL_RGBA8, width, height, samples);
    target->depth = MakeRenderbuffer(GL_DEPTH_COMPONENT24, width, height, samples);
    bool complete = Assemble(target->drawn, target->colour, target->depth);
    if (complete && samples > 1) {
        GL().GenFramebuffers(1, &target->resolved);
        target->resolvedColour = MakeRenderbuffer(GL_RGBA8, width, height, 1);
        complete = Assemble(target->resolved, target->resolvedColour, 0);
    }
    GL().BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Returning null destroys the half-built target, and its destructor deletes whatever names
    // were generated.
    if (!complete)
        return nullptr;
    // The scratch row of width * 3 bytes is for ReadRGB's flip, sized here so that reading never
    // allocates it.
    target->row.resize(static_cast<std::size_t>(width) * 3);
    return target;
}

RenderTargetOpenGL::~RenderTargetOpenGL() {
    GL().BindFramebuffer(GL_FRAMEBUFFER, 0);
    // With one sample, resolved and resolvedColour are 0, and OpenGL ignores the name 0 in the
    // delete calls.
    const GLuint framebuffers[] = {drawn, resolved};
    const GLuint renderbuffers[] = {colour, depth, resolvedColour};
    GL().DeleteFramebuffers(2, framebuffers);
    GL().DeleteRenderbuffers(3, renderbuffers);
}

void RenderTargetOpenGL::Bind() {
    GL().BindFramebuffer(GL_FRAMEBUFFER, drawn);
    GL().DrawBuffer(GL_COLOR_ATTACHMENT0);
    GL().ReadBuffer(GL_COLOR_ATTACHMENT0);
}

unsigned int RenderTargetOpenGL::Resolved() {
    // With one sample, the drawn framebuffer already holds the finished picture, so no blit is
    // made and the bindings stay as they were.
    if (resolved == 0)
        return drawn;
    GL().BindFramebuffer(GL_READ_FRAMEBUFFER, drawn);
    GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    // This leaves drawn bound for reading and resolved bound for drawing, so each caller rebinds
    // afterwards.
    GL().BlitFramebuffer(0, 0, Width(), Height(), 0, 0, Width(), Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return resolved;
}

void RenderTargetOpenGL::Resolve() {
    Resolved();
    Bind();
}

void RenderTargetOpenGL::ReadRGB(std::vector<unsigned char>& rgb) {
    const std::size_t stride = static_cast<std::size_t>(Width()) * 3;
    rgb.resize(stride * static_cast<std::size_t>(Height()));
    GL().BindFramebuffer(GL_READ_FRAMEBUFFER, Resolved());
    GL().ReadBuffer(GL_COLOR_ATTACHMENT0);
    // Alignment 1 packs rows tightly. A width of 5 gives 15-byte rows, which the default alignment
    // of 4 would pad to 16, more than rgb was sized for.
    GL().PixelStorei(GL_PACK_ALIGNMENT, 1);
    GL().ReadPixels(0, 0, Width(), Height(), GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    // OpenGL's first row is the bottom one; pictures start at the top.
    for (int y = 0; y < Height() / 2; ++y) {
        unsigned char* top = &rgb[stride * static_cast<std::size_t>(y)];
        unsigned char* bottom = &rgb[stride * static_cast<std::size_t>(Height() - 1 - y)];
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
    Bind();
}

void RenderTargetOpenGL::Present(int x, int y) {
    const unsigned int source = Resolved();
    GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    static const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GL().ClearBufferfv(GL_COLOR, 0, black);
    GL().BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    // Both rectangles have the same size, so the picture is copied pixel for pixel, only offset by
    // (x, y).
    GL().BlitFramebuffer(0, 0, Width(), Height(), x, y, x + Width(), y + Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    GL().BindFramebuffer(GL_FRAMEBUFFER, 0);
}
