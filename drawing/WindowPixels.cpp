/*
 * Reads the default framebuffer's back buffer as tightly packed RGB bytes, then copies the rows in
 * reverse order into a second buffer.
 */
#include "drawing/WindowPixels.h"

#include <GL/glew.h>

#include <cstring>

std::vector<unsigned char> ReadWindowRGB(int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> bottomUp(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Alignment 1 keeps each row exactly width*3 bytes; with the default of 4, width 5 would pad
    // 15-byte rows to 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL's first row is the bottom one; pictures start at the top.
    std::vector<unsigned char> topDown(bottomUp.size());
    // Row y takes read row height-1-y; for height 4, row 0 takes row 3.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[row * static_cast<std::size_t>(y)],
                    &bottomUp[row * static_cast<std::size_t>(height - 1 - y)], row);
    return topDown;
}
