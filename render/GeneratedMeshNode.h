#pragma once
// Generated meshes: mesh nodes made from a few numbers of the document
// instead of a list of vertices, with every attribute a stub may read
// (aPosition, aTexCoord, aNormal, aBinormal: attribute mask 15). Registered
// as "Sphere Mesh", "Box Mesh", "Plane Mesh", "Torus Mesh" and "Screen Quad";
// MeshShapes.h says how each is laid out.
//
// A node is made when its document loads and made again whenever its shape
// is set, which tells its consumers (a Drawable's "Mesh" slot) as a static
// mesh does. It owns its buffer and gives it back to the resource manager
// when it dies.
//
// What this does NOT do: compute anything while evaluated (Operate is empty),
// or copy its vertices when cloned (a clone holds nothing until its shape is
// set).

#include "render/MeshNode.h"
#include "render/MeshShapes.h"

#include <span>

class GeneratedMeshNode : public MeshNode {
public:
    GeneratedMeshNode() = default;
    ~GeneratedMeshNode() override;

    // Uploads the vertices into the node's own buffer, then tells the
    // consumers (ValueChanged). Without a started engine nothing is held.
    void SetVertices(std::span<const ShapeVertex> vertices);
};

template <class Shape>
class ShapeMeshNode : public GeneratedMeshNode {
public:
    const Shape& GetShape() const { return shape; }
    // Makes the mesh again from this shape.
    void SetShape(const Shape& newShape) {
        shape = newShape;
        SetVertices(MakeShape(shape));
    }

private:
    Shape shape{};
};

using SphereMeshNode = ShapeMeshNode<SphereShape>;
using BoxMeshNode = ShapeMeshNode<BoxShape>;
using PlaneMeshNode = ShapeMeshNode<PlaneShape>;
using TorusMeshNode = ShapeMeshNode<TorusShape>;
using ScreenQuadNode = ShapeMeshNode<ScreenQuadShape>;
