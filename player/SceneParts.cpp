/*
 * Loads each scene-only part's document from the data folder and renders its scene whenever the
 * show calls it; the derived parts differ only in file and window.
 */
#include "player/SceneParts.h"

#include "player/PartWindows.h"
#include "player/Show.h"
#include "render/SceneNode.h"

// The window is held by reference, so each call reports the shared object's current value.
ScenePart::ScenePart(const std::wstring& dataDirectory, const wchar_t* fileName, const vec2& timeWindow)
    : window(timeWindow) {
    LoadDocument(Demoparts::DataPath(dataDirectory, fileName).c_str());
    scene = RequireScene();
}

vec2 ScenePart::GetTimeRange() { return window; }

void ScenePart::Render(float) { scene->Render(ViewportSize); }

GreetingHatterPart::GreetingHatterPart(const std::wstring& dataDirectory)
    : ScenePart(dataDirectory, L"greetings-hatter.vyn", PartWindows::Greetings) {}

SzavazzPart::SzavazzPart(const std::wstring& dataDirectory)
    : ScenePart(dataDirectory, L"szavazz.vyn", PartWindows::Szavazz) {}

JuliaPart::JuliaPart(const std::wstring& dataDirectory) : ScenePart(dataDirectory, L"julia.vyn", PartWindows::Julia) {}

GombPart::GombPart(const std::wstring& dataDirectory) : ScenePart(dataDirectory, L"gomb.vyn", PartWindows::Gomb) {}
