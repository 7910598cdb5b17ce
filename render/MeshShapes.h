#pragma once
// The shapes that generator meshes are made of: a few numbers in, a list of
// triangles out, three vertices each (draws are not indexed), with every
// attribute a stub may read. Pure functions: the same numbers always give the
// same vertices, so generated meshes keep the show deterministic.
//
// Conventions shared by every shape:
// - faces wind counter-clockwise seen from outside, the side aNormal points to;
// - aTexCoord runs 0..1 across the shape (per face on a box);
// - aBinormal is the unit direction along the surface in which aTexCoord.y
//   grows; the direction in which aTexCoord.x grows is cross(aBinormal, aNormal).
//
// What this does NOT do: share vertices, or check sizes (the node classes
// refuse what is out of range before a shape is made).

#include "base/Math.h"

#include <cstdint>
#include <vector>

// One vertex of the layout of attribute mask 15: aPosition, aTexCoord,
// aNormal, aBinormal, packed as the vertex format packs them.
struct ShapeVertex {
    vec3 position;
    vec2 texCoord;
    vec3 normal;
    vec3 binormal;
};
static_assert(sizeof(ShapeVertex) == 44);

inline constexpr int ShapeVertexMask = 15;

// Centred on the origin; aTexCoord.x runs once around the Y axis from +Z,
// aTexCoord.y from the south pole (0) to the north pole (1).
struct SphereShape {
    float radius = 1.0f;
    int segments = 32;  // around the Y axis, at least 3
    int rings = 16;     // pole to pole, at least 2
};

// Centred on the origin, edges along the axes; each face is aTexCoord 0..1,
// upright on the four sides, its top towards -Z on the top face.
struct BoxShape {
    vec3 size{1.0f, 1.0f, 1.0f};  // edge lengths along X, Y and Z
};

// In the XZ plane (y = 0), facing +Y, centred on the origin; aTexCoord.x runs
// along +X, aTexCoord.y towards -Z.
struct PlaneShape {
    float width = 1.0f;  // along X
    float depth = 1.0f;  // along Z
    int columns = 1;     // cells along X, at least 1
    int rows = 1;        // cells along Z, at least 1
};

// Around the Y axis, its ring in the XZ plane; aTexCoord.x runs once around
// the ring from +Z, aTexCoord.y once around the tube from its outer side,
// upwards first.
struct TorusShape {
    float radius = 1.0f;  // from the centre to the middle of the tube
    float tube = 0.25f;   // the tube's own radius
    int segments = 48;    // around the ring, at least 3
    int sides = 16;       // around the tube, at least 3
};

// Two triangles covering clip space, x and y from -1 to 1 at z = 0, facing
// +Z: a vertex stub writes gl_Position = vec4(aPosition, 1.0) to fill the
// target. aTexCoord is 0..1 across it, (0, 0) at the lower left.
struct ScreenQuadShape {};

// The vertices a shape is made of, before making it.
std::int64_t VertexCountOf(const SphereShape& shape);
std::int64_t VertexCountOf(const BoxShape& shape);
std::int64_t VertexCountOf(const PlaneShape& shape);
std::int64_t VertexCountOf(const TorusShape& shape);
std::int64_t VertexCountOf(const ScreenQuadShape& shape);

std::vector<ShapeVertex> MakeShape(const SphereShape& shape);
std::vector<ShapeVertex> MakeShape(const BoxShape& shape);
std::vector<ShapeVertex> MakeShape(const PlaneShape& shape);
std::vector<ShapeVertex> MakeShape(const TorusShape& shape);
std::vector<ShapeVertex> MakeShape(const ScreenQuadShape& shape);
