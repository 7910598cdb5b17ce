/*
 * Defines the Scene node: its class description, its two slot names, how it passes slot changes
 * on, and one frame's rendering, where the camera fills the uniform block before each drawable
 * draws against it within one shared budget.
 */
#include "render/SceneNode.h"

#include "nodes/NodeClass.h"

namespace {

struct NodeClass_SceneNode : NodeClassOf<SceneNode> {
    NodeClass_SceneNode()
        : NodeClassOf("Scene", "what a part renders, found by the name \"scene\": its camera and drawables; writes "
                               "gTime, gViewportSize and gPixelSize") {}
};
NodeClass_SceneNode nodeClassSceneNode;

}  // namespace

// Made once on first call, so every caller gets the same name object.
const SlotName& SceneNode::NameDrawables() {
    static const SlotName name = MakeSlotName("Drawables");
    return name;
}

const SlotName& SceneNode::NameCamera() {
    static const SlotName name = MakeSlotName("Camera");
    return name;
}

SceneNode::SceneNode()
    : Node(NodeTypes::Scene), drawables(this, NameDrawables(), true, true, true),
      camera(this, NameCamera(), false, true, true) {}

void SceneNode::OnSlotEvent(NodeEvent event, Slot*, Node*) {
    if (event == ConnectionChanged || event == ValueChanged || event == RenderChanged)
        NotifyConsumers(RenderChanged, nullptr);
}

void SceneNode::Render(const vec2& viewport, float time) {
    Camera* eye = camera.GetSource();
    if (eye == nullptr)
        return;
    // Must come first: the lines after it copy gRenderTargetSize and its reciprocal, which this
    // call fills.
    eye->FillGlobals(globals, viewport);
    globals.gTime = time;
    // The size the camera settled on, so the three agree for a target of no
    // usable size too.
    globals.gViewportSize = globals.gRenderTargetSize;
    globals.gPixelSize = globals.gRenderTargetSizeRecip;
    // Fresh on each call, so all drawables of one frame draw from one budget and the next frame
    // starts full.
    RenderBudget budget;
    for (std::size_t i = 0; i < drawables.GetConnections().size(); ++i)
        if (Drawable* drawable = drawables.GetSourceAt(i))
            drawable->Render(globals, PrimitiveTriangles, &budget);
}
