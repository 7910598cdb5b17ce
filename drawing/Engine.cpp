/*
 * Holds the process-wide device and resource manager; StartEngine creates them and StopEngine
 * deletes them in reverse order.
 */
#include "Engine.h"

#include "drawing/DrawingOpenGL.h"
#include "drawing/ResourceManager.h"

DrawingAPI* Device = nullptr;
ResourceManager* Resources = nullptr;

bool StartEngine(GLEntryLoader loader) {
    auto* device = new DrawingOpenGL(loader);
    Device = device;
    Resources = new ResourceManager();
    return device->Started();
}

void StopEngine() {
    delete Resources;
    Resources = nullptr;
    delete Device;
    Device = nullptr;
}
