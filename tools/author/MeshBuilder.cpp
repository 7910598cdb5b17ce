/*
 * Builds triangle meshes on the CPU and flattens them into interleaved float arrays. Each
 * generator fills a Mesh with unindexed triangles of three Vertex copies and sets its mask. The
 * mask decides which attributes Stride counts and Flatten writes, in the fixed order position,
 * texCoord, normal, binormal. Grid shapes go through AddQuad, which splits each cell into two
 * triangles sharing the a-c diagonal.
 */
#include "tools/author/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace author {

namespace {

constexpr float kPi = 3.14159265358979f;

vec3 Add(const vec3& a, const vec3& b) { return vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
vec3 Sub(const vec3& a, const vec3& b) { return vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
vec3 Scale(const vec3& a, float s) { return vec3(a.x * s, a.y * s, a.z * s); }
vec3 Normalize(const vec3& a) {
    const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    // A zero-length vector yields straight up instead of dividing by zero.
    return l > 0 ? Scale(a, 1.0f / l) : vec3(0, 1, 0);
}

// Adds the two triangles of a grid cell given its four corners in order.
void AddQuad(Mesh& m, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    m.AddTriangle(a, b, c);
    m.AddTriangle(a, c, d);
}

}  // namespace

// The stride is in bytes: 12 per vec3 and 8 per vec2. All four attributes give 44 bytes, or 11
// floats.
int Mesh::Stride() const {
    int s = 0;
    if (mask & kPosition)
        s += 12;
    if (mask & kTexCoord)
        s += 8;
    if (mask & kNormal)
        s += 12;
    if (mask & kBinormal)
        s += 12;
    return s;
}

std::vector<float> Mesh::Flatten() const {
    std::vector<float> out;
    out.reserve(vertices.size() * size_t(Stride() / 4));
    for (const Vertex& v : vertices) {
        if (mask & kPosition)
            out.insert(out.end(), {v.position.x, v.position.y, v.position.z});
        if (mask & kTexCoord)
            out.insert(out.end(), {v.texCoord.x, v.texCoord.y});
        if (mask & kNormal)
            out.insert(out.end(), {v.normal.x, v.normal.y, v.normal.z});
        if (mask & kBinormal)
            out.insert(out.end(), {v.binormal.x, v.binormal.y, v.binormal.z});
    }
    return out;
}

void Mesh::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
}

// Only vertices are copied. This mesh keeps its own mask, so other must carry the same attributes
// to flatten sensibly.
void Mesh::Append(const Mesh& other) { vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end()); }

void Mesh::Translate(const vec3& offset) {
    for (Vertex& v : vertices)
        v.position = Add(v.position, offset);
}

// Uses (slices + 1) x (stacks + 1) points, with the u = 0 and u = 1 seam duplicated so texCoords
// do not wrap. j = 0 is the pole at y = -radius, and each normal is the unit position, giving 2 *
// slices * stacks triangles.
Mesh MakeSphere(float radius, int slices, int stacks, int mask) {
    Mesh m;
    m.mask = mask;
    auto at = [&](int i, int j) {
        const float u = float(i) / float(slices), v = float(j) / float(stacks);
        const float phi = u * 2 * kPi, theta = v * kPi;
        const vec3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
        Vertex vx;
        vx.position = Scale(n, radius);
        vx.texCoord = vec2(u, v);
        vx.normal = n;
        return vx;
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i)
            AddQuad(m, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    return m;
}

Mesh MakeTorus(float ringRadius, float tubeRadius, int segments, int sides, int mask) {
    Mesh m;
    m.mask = mask;
    auto at = [&](int i, int j) {
        const float u = float(i) / float(segments), v = float(j) / float(sides);
        const float a = u * 2 * kPi, b = v * 2 * kPi;
        // ring runs around the y axis in the xz plane, and n turns around the tube cross-section.
        const vec3 ring(std::cos(a), 0, std::sin(a));
        const vec3 n = Add(Scale(ring, std::cos(b)), vec3(0, std::sin(b), 0));
        Vertex vx;
        vx.position = Add(Scale(ring, ringRadius), Scale(n, tubeRadius));
        vx.texCoord = vec2(u, v);
        vx.normal = n;
        return vx;
    };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j)
            AddQuad(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    return m;
}

// Each face grid point is clamped onto an inner box shrunk by radius. The offset to it becomes the
// normal, and the surface sits radius out along that normal. For example, halfSize 1 and radius
// 0.25 give inner 0.75, and p = (1, 0.9, 0) clamps to (0.75, 0.75, 0).
Mesh MakeRoundedBox(const vec3& halfSize, float radius, int divisions, int mask) {
    Mesh m;
    m.mask = mask;
    const vec3 inner(std::max(0.0f, halfSize.x - radius), std::max(0.0f, halfSize.y - radius),
                     std::max(0.0f, halfSize.z - radius));
    // Grid points spread towards the face borders so the rounded rims get
    // most of the vertices.
    auto spread = [](float t) { return std::sin((t - 0.5f) * kPi) * 0.5f; };
    auto point = [&](const vec3& c, float s, float t) {
        Vertex vx;
        const vec3 p(c.x * halfSize.x, c.y * halfSize.y, c.z * halfSize.z);
        const vec3 q(std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                     std::clamp(p.z, -inner.z, inner.z));
        vx.normal = Normalize(Sub(p, q));
        vx.position = Add(q, Scale(vx.normal, radius));
        vx.texCoord = vec2(s, t);
        return vx;
    };
    // Each row holds the face normal followed by the face's two in-plane axes.
    const vec3 axes[6][3] = {
        {vec3(1, 0, 0), vec3(0, 0, -1), vec3(0, 1, 0)}, {vec3(-1, 0, 0), vec3(0, 0, 1), vec3(0, 1, 0)},
        {vec3(0, 1, 0), vec3(1, 0, 0), vec3(0, 0, -1)}, {vec3(0, -1, 0), vec3(1, 0, 0), vec3(0, 0, 1)},
        {vec3(0, 0, 1), vec3(1, 0, 0), vec3(0, 1, 0)},  {vec3(0, 0, -1), vec3(-1, 0, 0), vec3(0, 1, 0)},
    };
    for (const auto& f : axes) {
        auto corner = [&](int i, int j) {
            const float s = float(i) / float(divisions), t = float(j) / float(divisions);
            const vec3 c = Add(f[0], Add(Scale(f[1], spread(s) * 2), Scale(f[2], spread(t) * 2)));
            return point(c, s, t);
        };
        for (int i = 0; i < divisions; ++i)
            for (int j = 0; j < divisions; ++j)
                AddQuad(m, corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1));
    }
    return m;
}

Mesh MakePlane(float sizeX, float sizeZ, int divisions, float uvScale, int mask) {
    Mesh m;
    m.mask = mask;
    auto at = [&](int i, int j) {
        Vertex vx;
        // The plane is centred on the origin in y = 0.
        const float x = (float(i) / float(divisions) - 0.5f) * sizeX;
        const float z = (float(j) / float(divisions) - 0.5f) * sizeZ;
        vx.position = vec3(x, 0, z);
        // texCoords are in world units divided by uvScale, so tiling does not depend on divisions.
        vx.texCoord = vec2(x / uvScale, z / uvScale);
        vx.normal = vec3(0, 1, 0);
        return vx;
    };
    for (int i = 0; i < divisions; ++i)
        for (int j = 0; j < divisions; ++j)
            AddQuad(m, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    return m;
}

Mesh MakeScreenQuad(int mask, float bottom, float top) {
    Mesh m;
    m.mask = mask;
    auto at = [](float x, float y) {
        Vertex vx;
        vx.position = vec3(x, y, 0);
        // Positions span -1..1 and texCoords 0..1. bottom and top select a horizontal band.
        vx.texCoord = vec2(x * 0.5f + 0.5f, y * 0.5f + 0.5f);
        vx.normal = vec3(0, 0, 1);
        return vx;
    };
    AddQuad(m, at(-1, bottom), at(1, bottom), at(1, top), at(-1, top));
    return m;
}

// Each face gets 2n² triangles with unshared vertices, 12n² in all, on a cube of half size 1.
Mesh MakeShatterCube(int n) {
    Mesh m;
    m.mask = kPosition | kTexCoord | kNormal | kBinormal;
    const vec3 axes[6][3] = {
        {vec3(1, 0, 0), vec3(0, 0, -1), vec3(0, 1, 0)}, {vec3(-1, 0, 0), vec3(0, 0, 1), vec3(0, 1, 0)},
        {vec3(0, 1, 0), vec3(1, 0, 0), vec3(0, 0, -1)}, {vec3(0, -1, 0), vec3(1, 0, 0), vec3(0, 0, 1)},
        {vec3(0, 0, 1), vec3(1, 0, 0), vec3(0, 1, 0)},  {vec3(0, 0, -1), vec3(-1, 0, 0), vec3(0, 1, 0)},
    };
    for (const auto& f : axes) {
        auto p = [&](int i, int j) {
            const float s = float(i) / float(n) * 2 - 1, t = float(j) / float(n) * 2 - 1;
            return Add(f[0], Add(Scale(f[1], s), Scale(f[2], t)));
        };
        auto tri = [&](const vec3& a, const vec3& b, const vec3& c) {
            const vec3 centre = Scale(Add(a, Add(b, c)), 1.0f / 3.0f);
            Vertex va, vb, vc;
            va.position = a, vb.position = b, vc.position = c;
            // The same three texCoords on every shard give each corner a fixed label.
            va.texCoord = vec2(1, 0), vb.texCoord = vec2(0, 1), vc.texCoord = vec2(0, 0);
            va.normal = vb.normal = vc.normal = f[0];
            // Every vertex of a shard carries the shard's centre in binormal, and the face normal
            // in normal.
            va.binormal = vb.binormal = vc.binormal = centre;
            m.AddTriangle(va, vb, vc);
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                tri(p(i, j), p(i + 1, j), p(i + 1, j + 1));
                tri(p(i, j), p(i + 1, j + 1), p(i, j + 1));
            }
    }
    return m;
}

}  // namespace author
