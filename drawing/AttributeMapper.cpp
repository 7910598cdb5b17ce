/*
 * Records each attribute's place in a vertex and, on Apply, enables and points them into the bound
 * buffer.
 */
#include "AttributeMapper.h"

#include "drawing/GLFunctions.h"

#include <cstdint>

void AttributeMapperOpenGL::Apply() const {
    for (const AttributeBinding& b : bindings) {
        gl.EnableVertexAttribArray(b.location);
        // With a buffer bound, OpenGL reads this pointer argument as a byte offset into it.
        gl.VertexAttribPointer(b.location, b.componentCount, b.componentType, GL_FALSE, stride,
                               reinterpret_cast<const void*>(static_cast<std::intptr_t>(b.byteOffset)));
    }
}
