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
//   MaxInstances.
// - What one render may draw is bounded (RenderBudget), so that no document
//   can make a frame take unbounded time: instances are cut so that a draw
//   stays within the vertices left, and once the budget is spent nothing more
//   is drawn. Each cut is reported once per drawable, at level 1.
// - Only vertex inputs the device recognised ("aPosition" ... "aBinormal") are
//   matched against the mesh's format; every attribute array an earlier draw
//   left enabled and this draw does not point is disabled before the draw.
// - A mesh buffer without format or GPU buffer draws nothing (its children
//   still draw): the draw would otherwise read through a null array pointer.
// - Children are rendered from a stack of our own, so a long chain of
//   drawables needs no native stack. A drawable met again while it renders
//   (a cycle through "Children") is skipped and the cycle reported once; an
//   event that comes back around a cycle goes no further (Node's walks).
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

#include <cstdint>

class VertexBuffer;

// What one render may draw: shared by every drawable a scene renders in one
// frame (a drawable rendered on its own gets a budget of its own).
struct RenderBudget {
    static constexpr std::int64_t FrameVertices = std::int64_t{1} << 18;  // vertex shader runs, instances counted
    static constexpr int FrameDraws = 4096;                               // draw calls

    std::int64_t vertices = FrameVertices;  // left
    int draws = FrameDraws;                 // left
    bool spent = false;                     // a draw was refused
};

class Drawable : public Node {
public:
    static constexpr int MaxInstances = 1 << 16;

    Drawable();

    void OnSlotEvent(NodeEvent event, Slot* slot, Node* node) override;

    // Draws this drawable and its children; block is read only. Without a
    // budget the call has a whole frame's budget of its own.
    void Render(const GlobalUniformBlock& block, PrimitiveType primitive, RenderBudget* budget = nullptr);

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

    // One drawable on the render stack; internal to Drawable.cpp.
    struct RenderStep;

private:
    // Draws this drawable's own mesh; false when it draws nothing more, its
    // children included (a material without pass).
    bool DrawOwn(const GlobalUniformBlock& local, PrimitiveType primitive, RenderBudget& budget);
    void Draw(Pass& pass, const VertexBuffer& buffer, const GlobalUniformBlock& local, PrimitiveType primitive,
              RenderBudget& budget);
    // The instances drawn within the budget, reporting a cut once.
    int BudgetedInstances(int wanted, int vertexCount, RenderBudget& budget);

    TypedSlot<NodeTypes::Mesh, MeshNode> mesh;
    TypedSlot<NodeTypes::Material, Material> material;
    TypedSlot<NodeTypes::Drawable, Drawable> children;
    ValueSlot<NodeTypes::Vec3> move;
    ValueSlot<NodeTypes::Vec3> rotate;
    ValueSlot<NodeTypes::Float> instances;
    bool rendering = false;    // on the render stack: a cycle came back here
    bool cutReported = false;  // an instance cut was logged
};
