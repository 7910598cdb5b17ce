#pragma once
// The greetings ("greetings2.vyn"), drawn over GreetingHatterPart's picture
// of the same frame: clears depth only, and runs the Float node "ido" from 0
// to 16 across the shared greetings window.

#include "player/Demopart.h"

#include <string>

class GreetingPart : public Demopart {
public:
    explicit GreetingPart(const std::wstring& dataDirectory);
    vec2 GetTimeRange() override;
    void Render(float localTime) override;

private:
    SceneNode* scene = nullptr;
    FloatValueNode* ido = nullptr;
};
