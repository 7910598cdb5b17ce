#pragma once
// For tests that ask the driver directly what the device did (a binding, a
// pixel, whether an object exists): OpenGL by its own names, through libGL's
// exports (link vyn_test_driver_gl). The programs under test never link
// libGL; their entry points come from SDL (drawing/GLFunctions.h).

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
