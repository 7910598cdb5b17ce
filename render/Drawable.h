#pragma once
// Drawable ("Drawable", NodeType 12): one object of a scene. It draws the mesh
// on "Mesh" with the pass of the material on "Material", placed by "Rotate"
// (Euler angles in radians about X, Y, Z) and "Move" (a translation), as
// "Instances" instances in one instanced draw, then renders its "Children"
// with its own placement.
//
// There is no model matrix: the placement is folded into a copy of the
// GlobalUniformBlock, gView(this) = gView(parent) * R * T, and gTransformation
// is recomputed from it; a drawable with neither rotation nor translation
// passes the block on untouched.
//
// Decisions:
// - "Instances" is truncated toward zero; a value below 1, negative or NaN
//   draws no instance, and values above MaxInstances are drawn as
//   MaxInstances (beyond 2^24 a float cannot count one by one anyway).
// - Only vertex inputs the device recognised ("aPosition" ... "aBinormal") are
//   matched against the mesh's format; every attribute array an earlier draw
//   left enabled and this draw does not point is disabled before the draw.
// - A mesh buffer without format or GPU buffer draws nothing (its children
//   still draw): the draw would otherwise read through a null array pointer.
// - A drawable met again while it renders (a cycle through "Children") is
//   skipped, so a cyclic graph draws each drawable once per path instead of
//   recursing without end; likewise an event that comes back around a cycle
//   while the drawable passes it on goes no further.
//
// What this does NOT do: keep state between renders, evaluate itself, or
// draw anything when its material has no pass (children included).

#include "base/Math.h"
#include "drawing/DrawingAPI.h"
#include "nodes/Node.h"
#include "nodes/TypedSlot.h"
#include "nodes/ValueSlot.h"
#include "render/GlobalUniformBlock.h"
#include "render/Material.h"
#include "render/MeshNode.h"

class VertexBuffer;

class Drawable : public Node {
public:
    static constexpr int MaxInstances = 1 << 24;

    Drawable();

    void OnSlotEvent(NodeEvent event, Slot* slot, Node* node) override;

    // Draws this drawable and its children; block is read only.
    void Render(const GlobalUniformBlock& block, PrimitiveType primitive);

    // The block this drawable draws with and hands its children.
    GlobalUniformBlock Place(const GlobalUniformBlock& parent);
    static GlobalUniformBlock Place(const GlobalUniformBlock& parent, const vec3& rotate, const vec3& move);
    // The instance count drawn for an "Instances" value.
    static int InstanceCount(float value);

    TypedSlot<NodeTypes::Mesh, MeshNode>& GetMeshSlot() { return mesh; }
    TypedSlot<NodeTypes::Material, Material>& GetMaterialSlot() { return material; }
    TypedSlot<NodeTypes::Drawable, Drawable>& GetChildrenSlot() { return children; }
    ValueSlot<NodeTypes::Vec3>& GetMoveSlot() { return move; }
    ValueSlot<NodeTypes::Vec3>& GetRotateSlot() { return rotate; }
    ValueSlot<NodeTypes::Float>& GetInstancesSlot() { return instances; }

    static const SlotName& NameMesh();
    static const SlotName& NameMaterial();
    static const SlotName& NameChildren();
    static const SlotName& NameMove();
    static const SlotName& NameRotate();
    static const SlotName& NameInstances();

private:
    void Draw(Pass& pass, const VertexBuffer& buffer, const GlobalUniformBlock& local, PrimitiveType primitive);

    TypedSlot<NodeTypes::Mesh, MeshNode> mesh;
    TypedSlot<NodeTypes::Material, Material> material;
    TypedSlot<NodeTypes::Drawable, Drawable> children;
    ValueSlot<NodeTypes::Vec3> move;
    ValueSlot<NodeTypes::Vec3> rotate;
    ValueSlot<NodeTypes::Float> instances;
    bool rendering = false;  // inside Render: a cycle came back here
    bool notifying = false;  // passing an event on: a cycle came back here
};
