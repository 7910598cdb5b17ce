/*
 * Makes a framebuffer with a colour and a depth renderbuffer of one size, checks it against the
 * driver's renderbuffer limit and for completeness, and leaves the default framebuffer bound. Bind
 * then sends both drawing and reading to it, and ReadRGB copies its colour buffer out as packed
 * RGB bytes, top row first. Each call and the destructor need the same current context; the object
 * owns its three GL names and deletes them when destroyed.
 */
#include "tools/vyn/OffscreenTarget.h"

#include "base/Logger.h"

#include <GL/glew.h>

#include <cstring>

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height) {
    static const wchar_t prefix[] = L"[OffscreenTarget::Create():10]: ";
    GLint maxSide = 0;
    // Every size fails the check below while maxSide is 0.
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSide);
    if (width < 1 || height < 1 || width > maxSide || height > maxSide) {
        Logger::Log(LogError, prefix, "Size %d x %d is beyond the driver's limit of %d", width, height,
                    static_cast<int>(maxSide));
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget(width, height));
    glGenFramebuffers(1, &target->framebuffer);
    glGenRenderbuffers(1, &target->colour);
    glGenRenderbuffers(1, &target->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target->colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    // Unbound so that later renderbuffer calls elsewhere cannot change this depth storage.
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound after the status check, so Create leaves drawing where it was and Bind is needed
    // before drawing here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Logger::Log(LogError, prefix, "Framebuffer incomplete (status 0x%x)", static_cast<unsigned>(status));
        // Dropping target here runs the destructor, which deletes the names already generated.
        return nullptr;
    }
    return target;
}

OffscreenTarget::~OffscreenTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
}

void OffscreenTarget::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Both go to the single colour attachment, the one ReadRGB reads.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

std::vector<unsigned char> OffscreenTarget::ReadRGB() const {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> bottomUp(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Rows packed with no padding: at the default alignment of 4, width 5 gives 15-byte rows
    // padded to 16, overrunning a buffer sized 15 * height.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL's first row is the bottom one; images start at the top.
    std::vector<unsigned char> topDown(bottomUp.size());
    // Output row y takes GL row height - 1 - y: with height 4, row 0 comes from row 3.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[row * static_cast<std::size_t>(y)],
                    &bottomUp[row * static_cast<std::size_t>(height - 1 - y)], row);
    return topDown;
}
