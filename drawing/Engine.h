#pragma once
// The process-wide drawing device and resource manager. Both exist from
// StartEngine to StopEngine; everything else reaches them through these
// pointers (tests may point Device at a device of their own).

#include "drawing/GLFunctions.h"

class DrawingAPI;
class ResourceManager;

extern DrawingAPI* Device;
extern ResourceManager* Resources;

// Requires a current OpenGL context, whose entry points `loader` gives (the
// maker of the context has it: PlatformWindow::GLEntryPoint). Creates the
// OpenGL device, then the resource manager. False when the device found no
// usable context (it has logged why); everything is created all the same,
// for StopEngine to destroy.
bool StartEngine(GLEntryLoader loader);

// Destroys the resource manager, then the device (whichever exist).
void StopEngine();
