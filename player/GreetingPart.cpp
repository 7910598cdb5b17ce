/*
 * Loads greetings2.vyn from the data directory and, each frame, sets the Float node "ido" from the
 * part's local time before drawing the scene over the picture already there.
 */
#include "player/GreetingPart.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "nodes/ValueNode.h"
#include "player/PartWindows.h"
#include "player/Show.h"
#include "render/SceneNode.h"

GreetingPart::GreetingPart(const std::wstring& dataDirectory) {
    LoadDocument(Demoparts::DataPath(dataDirectory, L"greetings2.vyn").c_str());
    scene = RequireScene();
    ido = RequireFloatNode("ido");
}

vec2 GreetingPart::GetTimeRange() { return PartWindows::Greetings; }

void GreetingPart::Render(float localTime) {
    Device->Clear(false, true, 0);
    // Read now, not at construction: the window is a shared, writable object.
    const vec2 window = PartWindows::Greetings;
    // With a window of (10, 20), a local time of 5 gives 5 * 16 / 10 = 8.
    ido->SetValue(localTime * 16.0f / (window.y - window.x));
    scene->Render(ViewportSize);
}
