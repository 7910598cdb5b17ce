#include "Engine.h"

#include "base/TimeListeners.h"
#include "drawing/DrawingOpenGL.h"
#include "drawing/ResourceManager.h"

DrawingAPI* Device = nullptr;
ResourceManager* Resources = nullptr;

bool StartEngine() {
    Device = new DrawingOpenGL();
    Resources = new ResourceManager();
    StartupHooks().Call();
    return true;
}

void StopEngine() {
    delete Resources;
    Resources = nullptr;
    delete Device;
    Device = nullptr;
}
