#pragma once
// OpenGL debug mode, for finding what the driver refuses: switched on by the
// environment variable VYN_GL_DEBUG (any value but empty or "0") when the
// drawing device is made.
//
// Every call the device makes then goes through a checking table: after the
// call, OpenGL's error flags are read, and each error becomes a level-2 line
// naming the call ("glTexImage2D: GL_INVALID_VALUE"). Where the driver has
// KHR_debug, its high-severity messages are delivered during the call that
// causes them and become level-2 lines naming that call too; an error the
// driver has described that way is not reported twice. A level-0 line says
// the mode is on.
//
// What this does NOT do: check OpenGL calls made outside the drawing device
// (an error they leave is reported at the device's next call, as raised
// before it), or cost anything when it is off.

#include "drawing/GLFunctions.h"

namespace GLDebug {

// True when VYN_GL_DEBUG asks for the debug mode.
bool Requested();

// Switches on the driver's debug output and returns a table that checks every
// call and passes it on to `calls`, which must outlive it. One device at a
// time uses it.
const GLFunctions* Checked(const GLFunctions& calls);

}  // namespace GLDebug
