#pragma once
// Triangle lists for "Static Mesh" nodes. Vertices are written interleaved in
// the order of the attribute mask bits: aPosition (1, vec3), aTexCoord
// (2, vec2), aNormal (4, vec3), aBinormal (8, vec3). The engine draws meshes
// without indices, so every triangle carries its own three vertices.
//
// What this does NOT do: share vertices, or compute tangents (aBinormal is
// free for per-vertex data of the shaders' own choosing).

#include <vector>

#include "base/Math.h"

namespace author {

enum AttributeMask {
    kPosition = 1,
    kTexCoord = 2,
    kNormal = 4,
    kBinormal = 8,
};

struct Vertex {
    vec3 position{0, 0, 0};
    vec2 texCoord{0, 0};
    vec3 normal{0, 0, 0};
    vec3 binormal{0, 0, 0};
};

struct Mesh {
    int mask = kPosition | kTexCoord | kNormal;
    std::vector<Vertex> vertices;  // three per triangle

    int Stride() const;  // bytes
    int VertexCount() const { return int(vertices.size()); }
    std::vector<float> Flatten() const;
    void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void Append(const Mesh& other);
    void Translate(const vec3& offset);
};

// Longitude/latitude sphere around the origin; texCoord is (longitude,
// latitude) in 0..1, normal the unit direction.
Mesh MakeSphere(float radius, int slices, int stacks, int mask);
// Torus around the Y axis; texCoord runs 0..1 around the ring and the tube.
Mesh MakeTorus(float ringRadius, float tubeRadius, int segments, int sides, int mask);
// Box with rounded edges and corners, centred on the origin; texCoord is the
// face coordinate 0..1.
Mesh MakeRoundedBox(const vec3& halfSize, float radius, int divisions, int mask);
// Grid in the XZ plane (y = 0) facing +Y; texCoord is the world XZ divided by
// uvScale.
Mesh MakePlane(float sizeX, float sizeZ, int divisions, float uvScale, int mask);
// Two triangles covering x in -1..1 and y in bottom..top (z = 0), texCoord
// (x, y) * 0.5 + 0.5. Full-screen passes place it straight into clip space; a
// band of the screen keeps the texCoord the whole screen would give it.
Mesh MakeScreenQuad(int mask, float bottom = -1.0f, float top = 1.0f);
// A cube of half-size 1 cut into n x n cells per face, flat triangles for
// shaders that move each triangle on its own: normal = the cube face normal,
// binormal = the triangle's centre, texCoord = barycentric corner (1,0),
// (0,1) or (0,0).
Mesh MakeShatterCube(int n);

}  // namespace author
