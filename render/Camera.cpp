/*
 * Registers the Camera node class and builds the camera's per-render matrices. The constructor
 * gives the slots defaults, and FillGlobals reads each slot through Read, which falls back to the
 * same constants when a slot yields no value node. Either way the matrices come out alike. Slot
 * events are passed on as RenderChanged, so consumers redraw when a parameter or a connection
 * changes.
 */
#include "render/Camera.h"

#include "nodes/NodeClass.h"

#include <cmath>

namespace {

struct NodeClass_Camera : NodeClassOf<Camera> {
    NodeClass_Camera()
        : NodeClassOf("Camera", "a perspective camera orbiting its target, with an optional shake: fills gView, "
                                "gProjection, gTransformation and the target sizes") {}
};
NodeClass_Camera nodeClassCamera;

template <NodeType N>
ValueType<N> Read(const ValueSlot<N>& slot, const ValueType<N>& fallback) {
    ValueNode<N>* source = slot.GetValueNode();
    return source != nullptr ? source->GetValue() : fallback;
}

// For example, a viewport of (0, 720) gives w = 1 and an aspect of 1/720.
float UsableDimension(float pixels) { return pixels > 0.0f && std::isfinite(pixels) ? pixels : 1.0f; }

// Sine and cosine are taken in double; callers narrow the sums to float.
double Sin(float angle) { return std::sin(static_cast<double>(angle)); }
double Cos(float angle) { return std::cos(static_cast<double>(angle)); }

}  // namespace

// Each name is built once, on its function's first call.
#define VYN_SLOT_NAME(Function, Text)                                                                                  \
    const SlotName& Camera::Function() {                                                                               \
        static const SlotName name = MakeSlotName(Text);                                                               \
        return name;                                                                                                   \
    }
VYN_SLOT_NAME(NameFieldOfView, "Field of view")
VYN_SLOT_NAME(NameFarZ, "Far Z")
VYN_SLOT_NAME(NameNearZ, "Near Z")
VYN_SLOT_NAME(NameDistance, "Distance")
VYN_SLOT_NAME(NameTarget, "Target")
VYN_SLOT_NAME(NameOrientation, "Orientation")
VYN_SLOT_NAME(NameShake, "Shake")
VYN_SLOT_NAME(NameShakeTime, "ShakeTime")
VYN_SLOT_NAME(NameShakeSpeed, "ShakeSpeed")
#undef VYN_SLOT_NAME

Camera::Camera()
    : Node(NodeTypes::Camera), fieldOfView(this, NameFieldOfView()), farZ(this, NameFarZ()), nearZ(this, NameNearZ()),
      distance(this, NameDistance()), target(this, NameTarget()), orientation(this, NameOrientation()),
      shake(this, NameShake()), shakeTime(this, NameShakeTime()), shakeSpeed(this, NameShakeSpeed()) {
    // These defaults match the fallbacks FillGlobals passes to Read.
    fieldOfView.GetDefault().SetValue(1.0471976f);  // pi / 3, 60 degrees
    nearZ.GetDefault().SetValue(1.0f);
    farZ.GetDefault().SetValue(1000.0f);
    target.GetDefault().SetValue(vec3(0.0f, 0.0f, 0.0f));
    distance.GetDefault().SetValue(50.0f);
    orientation.GetDefault().SetValue(vec3(0.0f, 0.0f, 0.0f));
}

void Camera::OnSlotEvent(NodeEvent event, Slot*, Node*) {
    if (event == ConnectionChanged || event == ValueChanged)
        NotifyConsumers(RenderChanged, nullptr);
}

void Camera::FillGlobals(GlobalUniformBlock& block, const vec2& viewport) {
    const float w = UsableDimension(viewport.x);
    const float h = UsableDimension(viewport.y);
    block.gRenderTargetSize = vec2(w, h);
    block.gRenderTargetSizeRecip = vec2(1.0f / w, 1.0f / h);

    const vec3 zero(0.0f, 0.0f, 0.0f);
    const mat4 projection = Perspective(Read(fieldOfView, 1.0471976f), w / h, Read(nearZ, 1.0f), Read(farZ, 1000.0f));
    block.gProjection = projection;

    const vec3 angles = Read(orientation, zero);
    // With all slots at their defaults, both angles are 0 and Target is the origin, so view is
    // just a translation by (0, 0, -50).
    mat4 view = Multiply(Multiply(Multiply(Translation(vec3(0.0f, 0.0f, -Read(distance, 50.0f))),
                                           RotationAxisAngle(angles.x, vec3(1.0f, 0.0f, 0.0f))),
                                  RotationAxisAngle(angles.y, vec3(0.0f, 1.0f, 0.0f))),
                         Translation(Negate(Read(target, zero))));

    // Shake is scaled by 0.1. Each angle below is a sum of three terms bounded by 1, so Shake 1
    // tilts each axis by at most 0.3 radians. Zero, negative and NaN all fail the test.
    const float amplitude = Read(shake, 0.0f) * 0.1f;
    if (amplitude > 0.0f) {
        // With ShakeSpeed or ShakeTime at 0, s is 0 but the angles are not: ax is amplitude times
        // (1 + sin 0.3), a fixed tilt.
        const float s = Read(shakeSpeed, 0.0f) * Read(shakeTime, 0.0f);
        const float ax = amplitude * static_cast<float>(Cos(2.53f * s) + Sin(s) + Sin(3.91f * s + 0.3f));
        const float ay = amplitude * static_cast<float>(Cos(2.23f * s) + Sin(0.87f * s) + Cos(3.71f * s + 0.8f));
        const float az = amplitude * static_cast<float>(Cos(2.43f * s) + Sin(0.67f * s) + Cos(3.81f * s + 0.5f));
        const mat4 shaking = Multiply(
            Multiply(RotationAxisAngle(ax, vec3(1.0f, 0.0f, 0.0f)), RotationAxisAngle(ay, vec3(0.0f, 1.0f, 0.0f))),
            RotationAxisAngle(az, vec3(0.0f, 0.0f, 1.0f)));
        // The shake is multiplied on the left of the orbit view.
        view = Multiply(shaking, view);
    }
    block.gView = view;
    // gTransformation is rebuilt from the same projection and view, so the three entries agree.
    block.gTransformation = Multiply(projection, view);
}
