/*
 * Queries the context through a given table. ContextVersion reads the leading "major.minor" of
 * GL_VERSION, and HasExtension walks the indexed extension list for an exact name.
 */
#include "drawing/GLContextInfo.h"

#include <cstdio>
#include <cstring>

OpenGLVersion ContextVersion(const GLFunctions& gl) {
    OpenGLVersion version;
    const auto* text = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    // Text such as "OpenGL ES 3.2" fails the scan and stays unknown.
    if (text != nullptr && std::sscanf(text, "%d.%d", &version.major, &version.minor) == 2)
        version.known = true;
    return version;
}

bool HasExtension(const GLFunctions& gl, const char* name) {
    GLint count = 0;
    gl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension = reinterpret_cast<const char*>(gl.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension != nullptr && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}
