#pragma once
// The opening scene ("quibo.vyn"): the camera tilts down from the sky, the
// quibo stub's rings open and the instanced quibo appears and leaves.
//
// Animated: the x of the "kamera" camera's "Orientation" (written to the
// slot's own default node, y and z kept from the node behind the slot), the
// "Dist" and "Ratio" parameters of "quibostub", the "Ratio" parameter of
// "napstub" and the "Instances" of the "quibo" drawable.

#include "player/Demopart.h"
#include "player/KeyframeTrack.h"

#include <string>

class QuiboPart : public Demopart {
public:
    explicit QuiboPart(const std::wstring& dataDirectory);
    vec2 GetTimeRange() override;
    void Render(float localTime) override;

private:
    SceneNode* scene = nullptr;
    Vec3ValueNode* orientationSource = nullptr;   // read: the node behind "Orientation"
    Vec3ValueNode* orientationDefault = nullptr;  // written: the slot's own default node
    FloatValueNode* dist = nullptr;
    FloatValueNode* ratio = nullptr;
    FloatValueNode* napRatio = nullptr;
    FloatValueNode* instances = nullptr;
    KeyframeTrack orientationXTrack;
    KeyframeTrack distTrack;
    KeyframeTrack ratioTrack;
    KeyframeTrack napRatioTrack;
    KeyframeTrack instancesTrack;
};
