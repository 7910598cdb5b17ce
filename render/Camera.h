#pragma once
// Camera ("Camera", NodeType 14): an orbiting perspective camera with an
// optional procedural shake. Its parameters are value slots, so a document
// can drive them from other nodes and a demo part can animate their defaults;
// a scene asks it once per render to fill the view, projection and
// render-target entries of the scene's GlobalUniformBlock.
//
//   view = T(0, 0, -Distance) * Rx(Orientation.x) * Ry(Orientation.y) * T(-Target)
//   shaken (when Shake > 0) by Rx(ax) * Ry(ay) * Rz(az) applied on the left,
//   the angles being sums of sines of ShakeSpeed * ShakeTime.
//
// Decision: a viewport dimension that is not a positive finite number (zero,
// negative, NaN, infinite) is taken as 1 pixel, for the stored size, its
// reciprocal and the aspect ratio alike, so no division by zero reaches the
// GPU and the block stays self-consistent.
//
// What this does NOT do: keep state between renders, use Orientation.z, or
// guard the projection against a near plane equal to the far plane.

#include "base/Math.h"
#include "nodes/Node.h"
#include "nodes/ValueSlot.h"
#include "render/GlobalUniformBlock.h"

class Camera : public Node {
public:
    Camera();

    void OnSlotEvent(NodeEvent event, Slot* slot, Node* node) override;

    // Writes gRenderTargetSize, gRenderTargetSizeRecip, gProjection, gView
    // and gTransformation for a target of viewport pixels; the other entries
    // are left alone.
    void FillGlobals(GlobalUniformBlock& block, const vec2& viewport);

    ValueSlot<NodeTypes::Float>& GetFieldOfViewSlot() { return fieldOfView; }
    ValueSlot<NodeTypes::Float>& GetFarZSlot() { return farZ; }
    ValueSlot<NodeTypes::Float>& GetNearZSlot() { return nearZ; }
    ValueSlot<NodeTypes::Float>& GetDistanceSlot() { return distance; }
    ValueSlot<NodeTypes::Vec3>& GetTargetSlot() { return target; }
    ValueSlot<NodeTypes::Vec3>& GetOrientationSlot() { return orientation; }
    ValueSlot<NodeTypes::Float>& GetShakeSlot() { return shake; }
    ValueSlot<NodeTypes::Float>& GetShakeTimeSlot() { return shakeTime; }
    ValueSlot<NodeTypes::Float>& GetShakeSpeedSlot() { return shakeSpeed; }

    static const SlotName& NameFieldOfView();
    static const SlotName& NameFarZ();
    static const SlotName& NameNearZ();
    static const SlotName& NameDistance();
    static const SlotName& NameTarget();
    static const SlotName& NameOrientation();
    static const SlotName& NameShake();
    static const SlotName& NameShakeTime();
    static const SlotName& NameShakeSpeed();

private:
    ValueSlot<NodeTypes::Float> fieldOfView;  // full vertical angle, radians
    ValueSlot<NodeTypes::Float> farZ;
    ValueSlot<NodeTypes::Float> nearZ;
    ValueSlot<NodeTypes::Float> distance;  // eye to target
    ValueSlot<NodeTypes::Vec3> target;
    ValueSlot<NodeTypes::Vec3> orientation;  // x pitch, y yaw, radians; z unused
    ValueSlot<NodeTypes::Float> shake;       // strength; no shake unless > 0
    ValueSlot<NodeTypes::Float> shakeTime;
    ValueSlot<NodeTypes::Float> shakeSpeed;
};
