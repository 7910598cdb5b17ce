#pragma once
// SceneNode ("Scene", NodeType 15): the root a demo part renders. Rendering
// lets the camera on "Camera" fill the scene's GlobalUniformBlock for the
// viewport, then draws each drawable on "Drawables", in connection order, with
// that block (each drawable works on its own copy).
//
// The scene itself writes gTime (the time it is rendered at: a part's local
// time), gViewportSize (the target's size) and gPixelSize (one pixel of it,
// 1 / size). The block is zeroed when the scene is created; the entries
// nobody writes (the noise map sizes, the colours, the depth bias) therefore
// read as zero unless someone sets them through GetGlobals.
//
// What this does NOT do: evaluate itself or its drawables, clear the screen,
// or set the GPU viewport.

#include "base/Math.h"
#include "nodes/Node.h"
#include "nodes/TypedSlot.h"
#include "render/Camera.h"
#include "render/Drawable.h"
#include "render/GlobalUniformBlock.h"

class SceneNode : public Node {
public:
    SceneNode();

    void OnSlotEvent(NodeEvent event, Slot* slot, Node* node) override;

    // viewport: width and height in pixels; time: seconds, what gTime reads.
    // Without a camera nothing is drawn and the block is left as it was.
    void Render(const vec2& viewport, float time);

    GlobalUniformBlock& GetGlobals() { return globals; }
    TypedSlot<NodeTypes::Drawable, Drawable>& GetDrawablesSlot() { return drawables; }
    TypedSlot<NodeTypes::Camera, Camera>& GetCameraSlot() { return camera; }
    static const SlotName& NameDrawables();
    static const SlotName& NameCamera();

private:
    TypedSlot<NodeTypes::Drawable, Drawable> drawables;
    TypedSlot<NodeTypes::Camera, Camera> camera;
    GlobalUniformBlock globals{};
};
