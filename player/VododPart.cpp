/*
 * Animates the three logo groups of one document. Construction loads the document, finds each
 * group's proxy, logo and stub nodes, and gives each group two-key tracks from the Keys table.
 * Render evaluates those tracks at the part's local time and writes them into the nodes before
 * drawing the scene. Only Move's y, Rotate's z and the stub's Time change each frame.
 */
#include "player/VododPart.h"

#include "drawing/DrawingAPI.h"
#include "drawing/Engine.h"
#include "nodes/ValueNode.h"
#include "player/PartWindows.h"
#include "player/Show.h"
#include "render/Drawable.h"
#include "render/SceneNode.h"
#include "shaders/StubNode.h"

// The rows are staggered by group, with moves starting at 46, 49 and 53. For example, the first
// proxy's y goes from 50 at local time 46 to -300 at 70.
const VododPart::GroupKeys VododPart::Keys[3] = {
    {"vodod-proxy",
     "doravu",
     "vodod-stub",
     {{46.0f, 50.0f}, {70.0f, -300.0f}},
     {{46.0f, 0.0f}, {60.0f, 0.0f}},
     {{47.5f, 0.0f}, {57.0f, 1.8f}}},
    {"rarazururi-proxy",
     "rarazururi",
     "rarazururi-stub",
     {{49.0f, 50.0f}, {73.0f, -300.0f}},
     {{49.0f, 1.2f}, {60.0f, 0.0f}},
     {{51.5f, 0.0f}, {60.0f, 1.8f}}},
    {"brenvik-proxy",
     "brenvik",
     "brenvik-stub",
     {{53.0f, 50.0f}, {76.0f, -300.0f}},
     {{54.0f, -1.0f}, {63.0f, 0.0f}},
     {{53.5f, 0.0f}, {65.0f, 1.8f}}},
};

VododPart::VododPart(const std::wstring& dataDirectory) {
    LoadDocument(Demoparts::DataPath(dataDirectory, L"vodod.vyn").c_str());
    scene = RequireScene();
    for (int i = 0; i < 3; ++i)
        BuildGroup(groups[i], Keys[i]);
}

void VododPart::BuildGroup(LogoGroup& group, const GroupKeys& keys) {
    // When the proxy is not found, move stays null, but the keys and the track name are still
    // added.
    if (Drawable* proxy = RequireDrawable(keys.proxy))
        group.move = RequireVec3Behind(proxy, proxy->GetMoveSlot());
    group.moveY.AddKey(keys.move[0][0], keys.move[0][1]);
    group.moveY.AddKey(keys.move[1][0], keys.move[1][1]);
    NameTrack(std::string(keys.proxy) + " Move y", group.moveY);

    if (Drawable* logo = RequireDrawable(keys.logo))
        group.rotate = RequireVec3Behind(logo, logo->GetRotateSlot());
    group.rotateZ.AddKey(keys.rotate[0][0], keys.rotate[0][1]);
    group.rotateZ.AddKey(keys.rotate[1][0], keys.rotate[1][1]);
    NameTrack(std::string(keys.logo) + " Rotate z", group.rotateZ);

    group.time = RequireFloatParameter(RequireStub(keys.stub), "Time");
    // AddKey returns the key it added, so the first Time key can be flagged linear in place.
    group.stubTime.AddKey(keys.time[0][0], keys.time[0][1])->linear = true;
    group.stubTime.AddKey(keys.time[1][0], keys.time[1][1]);
    NameTrack(std::string(keys.stub) + " Time", group.stubTime);
}

vec2 VododPart::GetTimeRange() { return PartWindows::Vodod; }

void VododPart::Render(float localTime) {
    Device->Clear(false, true, 0);
    for (LogoGroup& group : groups) {
        // Read, replace, store: x and z of Move keep whatever the node holds.
        vec3 move = group.move->GetValue();
        move.y = group.moveY.Evaluate(localTime);
        group.move->SetValue(move);

        vec3 rotate = group.rotate->GetValue();
        rotate.z = group.rotateZ.Evaluate(localTime);
        group.rotate->SetValue(rotate);

        group.time->SetValue(group.stubTime.Evaluate(localTime));
    }
    scene->Render(ViewportSize);
}
