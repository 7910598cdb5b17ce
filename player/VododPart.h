#pragma once
// The three logos ("vodod.vyn"): each logo group falls in on its proxy
// drawable ("Move" y), turns on its logo drawable ("Rotate" z) and has its
// stub's "Time" parameter run from 0 to 1.8. Clears depth, keeping the
// colour of the scene drawn before it in the same frame.

#include "player/Demopart.h"
#include "player/KeyframeTrack.h"

#include <string>

class VododPart : public Demopart {
public:
    explicit VododPart(const std::wstring& dataDirectory);
    vec2 GetTimeRange() override;
    void Render(float localTime) override;

private:
    struct LogoGroup {
        Vec3ValueNode* move = nullptr;
        Vec3ValueNode* rotate = nullptr;
        FloatValueNode* time = nullptr;
        KeyframeTrack moveY;
        KeyframeTrack rotateZ;
        KeyframeTrack stubTime;
    };
    struct GroupKeys {
        const char* proxy;
        const char* logo;
        const char* stub;
        float move[2][2];    // (time, y) pairs
        float rotate[2][2];  // (time, z) pairs
        float time[2][2];    // (time, value) pairs; the first key is linear
    };
    static const GroupKeys Keys[3];

    void BuildGroup(LogoGroup& group, const GroupKeys& keys);

    SceneNode* scene = nullptr;
    LogoGroup groups[3];
};
