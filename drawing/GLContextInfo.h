#pragma once
// What the current OpenGL context says of itself, asked through a table of
// entry points (GLFunctions.h).

#include "drawing/GLFunctions.h"

struct OpenGLVersion {
    bool known = false;  // false without a current context or a usable table
    int major = 0;
    int minor = 0;

    // `version` is major * 10 + minor: 43 for 4.3.
    bool AtLeast(int version) const { return known && major * 10 + minor >= version; }
};

// From the context's GL_VERSION text ("4.5 (Compatibility Profile) Mesa ...").
OpenGLVersion ContextVersion(const GLFunctions& gl);

// Whether the context lists the extension by its exact name ("GL_KHR_debug").
bool HasExtension(const GLFunctions& gl, const char* name);
