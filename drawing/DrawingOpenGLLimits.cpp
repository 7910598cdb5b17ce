/*
 * Asks OpenGL for the largest texture size once and keeps the answer.
 */
#include "DrawingOpenGL.h"

int DrawingOpenGL::MaxTextureSize() const {
    if (maxTextureSize == 0) {
        GLint size = 0;
        gl->GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        maxTextureSize = size;
    }
    return maxTextureSize;
}
