/*
 * Registers the five generated-mesh node classes and gives GeneratedMeshNode its buffer. One
 * ShapeClass template serves every class. At load it checks a node's values against the field
 * limits, and for a box it checks each edge of "size". It then builds the shape, with table
 * defaults for any keys left out, and refuses a shape whose vertex count is more than a frame may
 * draw. ReadFields builds the same shape again and sets it on the node. That uploads the vertices
 * into the node's own buffer and tells its consumers.
 */
#include "render/GeneratedMeshNode.h"

#include "base/Utf8.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "drawing/VertexBuffer.h"
#include "nodes/NodeClass.h"
#include "render/Drawable.h"
#include "render/GeneratorFields.h"
#include "render/RenderMessages.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace {

// FLT_MIN is the smallest normal positive float, so a limit of [Positive, Largest] refuses zero,
// negatives and subnormal sizes, and keeps every size a finite float.
constexpr double Positive = FLT_MIN;  // the least size taken: more than 0
constexpr double Largest = FLT_MAX;

// Only the explicit specializations below are defined, one per shape.
template <class Shape>
Shape ReadShape(const FieldValues& values, std::span<const DocumentField> fields);

template <>
SphereShape ReadShape(const FieldValues& values, std::span<const DocumentField> fields) {
    // Keys left out take their table defaults: a sphere given only "radius": 2 gets 32 segments
    // and 16 rings from SphereFields.
    return {NumberOr(values, fields, "radius"), IntegerOr(values, fields, "segments"),
            IntegerOr(values, fields, "rings")};
}

template <>
BoxShape ReadShape(const FieldValues& values, std::span<const DocumentField>) {
    // A vec3 cannot go through NumberOr, so a missing "size" takes BoxShape's own
    // default-constructed size, and the table's default text is never parsed.
    return {values.Has("size") ? values.Vec3("size") : BoxShape{}.size};
}

template <>
PlaneShape ReadShape(const FieldValues& values, std::span<const DocumentField> fields) {
    return {NumberOr(values, fields, "width"), NumberOr(values, fields, "depth"), IntegerOr(values, fields, "columns"),
            IntegerOr(values, fields, "rows")};
}

template <>
TorusShape ReadShape(const FieldValues& values, std::span<const DocumentField> fields) {
    return {NumberOr(values, fields, "radius"), NumberOr(values, fields, "tube"), IntegerOr(values, fields, "segments"),
            IntegerOr(values, fields, "sides")};
}

template <>
ScreenQuadShape ReadShape(const FieldValues&, std::span<const DocumentField>) {
    // A screen quad has no fields; its shape is fixed.
    return {};
}

// A box's edges are one vec3: each must be a size.
bool CheckBoxSize(const FieldValues& values, std::span<const DocumentField> fields, std::string_view className) {
    if (!values.Has("size"))
        return true;
    const vec3 size = values.Vec3("size");
    // Each edge is checked in X, Y, Z order and only the first bad one is logged. For size {1, 0,
    // 2}, one line names 0 for "size", then false. A NaN edge fails isfinite.
    for (const float edge : {size.x, size.y, size.z}) {
        if (std::isfinite(edge) && edge > 0.0f)
            continue;
        // The only caller passes BoxFields, which holds "size", so the lookup finds a field.
        Log(RenderMessages::GeneratorFieldOutOfRange, values.Id(), "size", static_cast<double>(edge),
            Printable(className).c_str(), std::string(FindField(fields, "size")->range).c_str());
        return false;
    }
    return true;
}

// The fields and limits spans point into the namespace-scope constexpr tables below. Those tables
// are constant-initialized, so they exist before the class objects at the end are built.
template <class Shape>
struct ShapeClass : NodeClassOf<ShapeMeshNode<Shape>> {
    ShapeClass(std::string className, std::string_view classSummary, std::span<const DocumentField> fields_,
               std::span<const FieldLimit> limits_)
        : NodeClassOf<ShapeMeshNode<Shape>>(std::move(className), classSummary), fields(fields_), limits(limits_) {}

    std::span<const DocumentField> Fields() const override { return fields; }

    // SetVertices holds nothing while the global Resources is null, so the class reports itself as
    // missing resources then.
    bool MissesResources() const override { return Resources == nullptr; }

    // The checks run in order: the base type check, then limits, then box edges, then the vertex
    // count. As a result VertexCountOf only sees values already within their limits, defaults
    // included.
    bool CheckFields(const FieldValues& values, std::unique_ptr<NodeClass::FieldData>& data) const override {
        if (!NodeClass::CheckFields(values, data) || !CheckFieldLimits(values, fields, limits, this->GetName()))
            return false;
        if constexpr (std::is_same_v<Shape, BoxShape>) {
            if (!CheckBoxSize(values, fields, this->GetName()))
                return false;
        }
        const std::int64_t count = VertexCountOf(ReadShape<Shape>(values, fields));
        // A shape above FrameVertices (1 << 18 = 262144 vertices) could not draw even one instance
        // within a frame's budget in Drawable, so it is refused here at load instead.
        if (count > RenderBudget::FrameVertices) {
            Log(RenderMessages::GeneratedMeshTooLarge, values.Id(), Printable(this->GetName()).c_str(),
                static_cast<long long>(count), static_cast<long long>(RenderBudget::FrameVertices));
            return false;
        }
        return true;
    }

    // The FieldData is unused; the shape is read again from the same values, and SetShape uploads
    // it and notifies consumers.
    bool ReadFields(Node& node, const FieldValues& values, std::unique_ptr<NodeClass::FieldData>&,
                    NodeClass::KeptResources&) const override {
        static_cast<ShapeMeshNode<Shape>&>(node).SetShape(ReadShape<Shape>(values, fields));
        return true;
    }

    std::span<const DocumentField> fields;
    std::span<const FieldLimit> limits;
};

constexpr std::array<DocumentField, 3> SphereFields{{
    {"radius", FieldType::Number, false, "more than 0, world units", "from the centre to the surface", "1"},
    {"segments", FieldType::Integer, false, "3 to 1024", "faces around the Y axis", "32"},
    {"rings", FieldType::Integer, false, "2 to 1024", "bands of faces from the south pole to the north pole", "16"},
}};
// These bounds must agree with the range text of SphereFields, since the error line quotes that
// text and not these numbers.
constexpr std::array<FieldLimit, 3> SphereLimits{{
    {"radius", Positive, Largest},
    {"segments", 3, 1024},
    {"rings", 2, 1024},
}};

// A box has no FieldLimit. Its edges are checked by CheckBoxSize, because a limit only covers a
// single number.
constexpr std::array<DocumentField, 1> BoxFields{{
    {"size", FieldType::Vec3, false, "each more than 0, world units", "the edge lengths along X, Y and Z",
     "{\"x\": 1, \"y\": 1, \"z\": 1}"},
}};

constexpr std::array<DocumentField, 4> PlaneFields{{
    {"width", FieldType::Number, false, "more than 0, world units", "the size along X", "1"},
    {"depth", FieldType::Number, false, "more than 0, world units", "the size along Z", "1"},
    {"columns", FieldType::Integer, false, "1 to 1024", "cells along X", "1"},
    {"rows", FieldType::Integer, false, "1 to 1024", "cells along Z", "1"},
}};
constexpr std::array<FieldLimit, 4> PlaneLimits{{
    {"width", Positive, Largest},
    {"depth", Positive, Largest},
    {"columns", 1, 1024},
    {"rows", 1, 1024},
}};

constexpr std::array<DocumentField, 4> TorusFields{{
    {"radius", FieldType::Number, false, "more than 0, world units", "from the centre to the middle of the tube", "1"},
    {"tube", FieldType::Number, false, "more than 0, world units", "the radius of the tube", "0.25"},
    {"segments", FieldType::Integer, false, "3 to 1024", "faces around the ring", "48"},
    {"sides", FieldType::Integer, false, "3 to 1024", "faces around the tube", "16"},
}};
constexpr std::array<FieldLimit, 4> TorusLimits{{
    {"radius", Positive, Largest},
    {"tube", Positive, Largest},
    {"segments", 3, 1024},
    {"sides", 3, 1024},
}};

struct NodeClass_SphereMeshNode : ShapeClass<SphereShape> {
    NodeClass_SphereMeshNode()
        : ShapeClass("Sphere Mesh",
                     "a sphere centred on the origin; aTexCoord.x once around the Y axis from +Z, .y from the south "
                     "pole to the north",
                     SphereFields, SphereLimits) {}
};
struct NodeClass_BoxMeshNode : ShapeClass<BoxShape> {
    NodeClass_BoxMeshNode()
        : ShapeClass(
              "Box Mesh",
              "a box centred on the origin, edges along the axes; aTexCoord 0..1 on each face, upright on the sides",
              BoxFields, {}) {}
};
struct NodeClass_PlaneMeshNode : ShapeClass<PlaneShape> {
    NodeClass_PlaneMeshNode()
        : ShapeClass("Plane Mesh",
                     "a grid in the XZ plane facing +Y, centred on the origin; aTexCoord.x along +X, .y towards -Z",
                     PlaneFields, PlaneLimits) {}
};
struct NodeClass_TorusMeshNode : ShapeClass<TorusShape> {
    NodeClass_TorusMeshNode()
        : ShapeClass("Torus Mesh",
                     "a torus around the Y axis, its ring in the XZ plane; aTexCoord.x once around the ring from +Z, "
                     ".y once around the tube",
                     TorusFields, TorusLimits) {}
};
// Empty fields and limits leave only the base check and the vertex-count check.
struct NodeClass_ScreenQuadNode : ShapeClass<ScreenQuadShape> {
    NodeClass_ScreenQuadNode()
        : ShapeClass("Screen Quad",
                     "two triangles over clip space, -1 to 1 at z = 0: a vertex stub writing gl_Position = "
                     "vec4(aPosition, 1.0) fills the target; aTexCoord 0..1 from the lower left",
                     {}, {}) {}
};
// Each class object lives for the whole program, one per registered type name.
NodeClass_SphereMeshNode nodeClassSphereMeshNode;
NodeClass_BoxMeshNode nodeClassBoxMeshNode;
NodeClass_PlaneMeshNode nodeClassPlaneMeshNode;
NodeClass_TorusMeshNode nodeClassTorusMeshNode;
NodeClass_ScreenQuadNode nodeClassScreenQuadNode;

}  // namespace

// A node that never had a shape set holds a null buffer and gives nothing back.
GeneratedMeshNode::~GeneratedMeshNode() {
    // After shutdown there is no manager left to give the record back to.
    if (vertexBuffer != nullptr && Resources != nullptr)
        Resources->DeleteVertexBuffer(vertexBuffer);
}

// The buffer is created on the first call and reused on later ones, so a reshaped node keeps the
// same buffer object. Without Resources the call returns before notifying anyone.
void GeneratedMeshNode::SetVertices(std::span<const ShapeVertex> vertices) {
    if (Resources == nullptr)
        return;
    if (vertexBuffer == nullptr)
        vertexBuffer = Resources->CreateVertexBuffer();
    // SetFormat fixes the layout and count before Upload copies from vertices.data(), the same
    // order MeshNode's Fill keeps.
    vertexBuffer->SetFormat(Resources->GetVertexFormat(ShapeVertexMask), static_cast<int>(vertices.size()));
    vertexBuffer->Upload(vertices.data());
    // Consumers are told only after the upload, so a Drawable reacting to ValueChanged sees the
    // new vertices.
    NotifyConsumers(ValueChanged, nullptr);
}
