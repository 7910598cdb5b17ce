#pragma once
// The process-wide drawing device and resource manager. Both exist from
// StartEngine to StopEngine; everything else reaches them through these
// pointers (tests may point Device at a device of their own).

class DrawingAPI;
class ResourceManager;

extern DrawingAPI* Device;
extern ResourceManager* Resources;

// Requires a current OpenGL context. Creates the OpenGL device, then the
// resource manager, then runs every start-up hook; returns true.
bool StartEngine();

// Destroys the resource manager, then the device (whichever exist).
void StopEngine();
