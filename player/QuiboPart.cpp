/*
 * Builds the opening part from its document: it finds the animated nodes, fills one keyframe track
 * for each, and on each frame writes each track's value at the local time before rendering the
 * scene.
 */
#include "player/QuiboPart.h"

#include "nodes/ValueNode.h"
#include "player/PartWindows.h"
#include "player/Show.h"
#include "render/Camera.h"
#include "render/Drawable.h"
#include "render/SceneNode.h"
#include "shaders/StubNode.h"

QuiboPart::QuiboPart(const std::wstring& dataDirectory) {
    LoadDocument(Demoparts::DataPath(dataDirectory, L"quibo.vyn").c_str());
    scene = RequireScene();

    if (Camera* camera = RequireCamera("kamera")) {
        orientationSource = RequireVec3Behind(camera, camera->GetOrientationSlot());
        orientationDefault = &camera->GetOrientationSlot().GetDefault();
    }
    // Hermite keys: 4.59 at 0 eases to 3.4 at 8, passes 3.4 again at 36, then reaches 3.04 at 45;
    // past 45 the end value stays.
    orientationXTrack.AddKey(0.0f, 4.59f);
    orientationXTrack.AddKey(8.0f, 3.4f);
    orientationXTrack.AddKey(36.0f, 3.4f);
    orientationXTrack.AddKey(45.0f, 3.04f);
    NameTrack("kamera Orientation x", orientationXTrack);

    StubNode* stub = RequireStub("quibostub");
    dist = RequireFloatParameter(stub, "Dist");
    // Dist stays 0 before 13, since the curve holds the first key's value, rises to 3.15 by 16,
    // and falls back to 0 between 45 and 48.
    distTrack.AddKey(13.0f, 0.0f);
    distTrack.AddKey(16.0f, 3.15f);
    distTrack.AddKey(45.0f, 3.15f);
    distTrack.AddKey(48.0f, 0.0f);
    NameTrack("quibostub Dist", distTrack);

    ratio = RequireFloatParameter(stub, "Ratio");
    ratioTrack.AddKey(28.0f, 4.5f);
    ratioTrack.AddKey(40.0f, -0.5f);
    NameTrack("quibostub Ratio", ratioTrack);

    napRatio = RequireFloatParameter(RequireStub("napstub"), "Ratio");
    napRatioTrack.AddKey(36.0f, 0.0f);
    napRatioTrack.AddKey(45.0f, 1.0f);
    NameTrack("napstub Ratio", napRatioTrack);

    if (Drawable* quibo = RequireDrawable("quibo"))
        instances = RequireFloatBehind(quibo, quibo->GetInstancesSlot());
    // Linear keys give a ramp: Instances climbs from 0 to 1.5 within 0.1 s after 13, and drops
    // back to 0 within 0.1 s after 47.1.
    instancesTrack.AddKey(13.0f, 0.0f)->linear = true;
    instancesTrack.AddKey(13.1f, 1.5f)->linear = true;
    instancesTrack.AddKey(47.1f, 1.5f)->linear = true;
    instancesTrack.AddKey(47.2f, 0.0f)->linear = true;
    NameTrack("quibo Instances", instancesTrack);
}

// The window starts at 0, so local time equals show time here.
vec2 QuiboPart::GetTimeRange() { return PartWindows::Quibo; }

void QuiboPart::Render(float localTime) {
    // y and z are copied from the source each frame, so only x follows the track.
    vec3 orientation = orientationSource->GetValue();
    orientation.x = orientationXTrack.Evaluate(localTime);
    orientationDefault->SetValue(orientation);

    ratio->SetValue(ratioTrack.Evaluate(localTime));
    dist->SetValue(distTrack.Evaluate(localTime));
    napRatio->SetValue(napRatioTrack.Evaluate(localTime));
    instances->SetValue(instancesTrack.Evaluate(localTime));

    // No clear: the frame has just been cleared.
    scene->Render(ViewportSize);
}
