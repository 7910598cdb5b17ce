#pragma once
// The parts that only render their document's "scene": whatever moves in
// them is driven by the document itself (its Time nodes). The local time is
// not used.
//
//   GreetingHatterPart  "greetings-hatter.vyn"  the greetings' backdrop
//   SzavazzPart         "szavazz.vyn"           the closing scene
//   JuliaPart           "julia.vyn"
//   GombPart            "gomb.vyn"

#include "player/Demopart.h"

#include <string>

class ScenePart : public Demopart {
public:
    // window: the process-wide window object the part reports.
    ScenePart(const std::wstring& dataDirectory, const wchar_t* fileName, const vec2& window);
    vec2 GetTimeRange() override;
    void Render(float localTime) override;

private:
    const vec2& window;
    SceneNode* scene = nullptr;
};

class GreetingHatterPart : public ScenePart {
public:
    explicit GreetingHatterPart(const std::wstring& dataDirectory);
};

class SzavazzPart : public ScenePart {
public:
    explicit SzavazzPart(const std::wstring& dataDirectory);
};

class JuliaPart : public ScenePart {
public:
    explicit JuliaPart(const std::wstring& dataDirectory);
};

class GombPart : public ScenePart {
public:
    explicit GombPart(const std::wstring& dataDirectory);
};
