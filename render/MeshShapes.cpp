#include "render/MeshShapes.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

vec3 Scaled(const vec3& v, float s) { return vec3(v.x * s, v.y * s, v.z * s); }
vec3 Sum(const vec3& a, const vec3& b) { return vec3(a.x + b.x, a.y + b.y, a.z + b.z); }

// The angle of step i of n around a full turn; step n is step 0 again, so
// the vertices on a seam are the same bits and it closes without a crack.
double Turn(int i, int n) { return TwoPi * (i % n) / n; }

float F(double v) { return static_cast<float>(v); }

// A quad a, b, c, d counter-clockwise seen from outside, as two triangles.
void AddQuad(std::vector<ShapeVertex>& out, const ShapeVertex& a, const ShapeVertex& b, const ShapeVertex& c,
             const ShapeVertex& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

// A grid of columns x rows cells on the rectangle from corner, spanning u
// along one side and v along the other, facing u x v.
void AddGrid(std::vector<ShapeVertex>& out, const vec3& corner, const vec3& u, const vec3& v, int columns, int rows) {
    const float lengthU = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    const float lengthV = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const vec3 unitU = Scaled(u, 1.0f / lengthU);
    const vec3 unitV = Scaled(v, 1.0f / lengthV);
    const vec3 normal(unitU.y * unitV.z - unitU.z * unitV.y, unitU.z * unitV.x - unitU.x * unitV.z,
                      unitU.x * unitV.y - unitU.y * unitV.x);
    auto at = [&](int i, int j) {
        const float s = F(static_cast<double>(i) / columns);
        const float t = F(static_cast<double>(j) / rows);
        return ShapeVertex{Sum(corner, Sum(Scaled(u, s), Scaled(v, t))), vec2(s, t), normal, unitV};
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            AddQuad(out, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
}

}  // namespace

std::int64_t VertexCountOf(const SphereShape& shape) {
    // Quads between the rings, one triangle per segment at each pole.
    return std::int64_t{shape.segments} * (6 * std::int64_t{shape.rings} - 6);
}

std::int64_t VertexCountOf(const BoxShape&) { return 36; }

std::int64_t VertexCountOf(const PlaneShape& shape) { return 6 * std::int64_t{shape.columns} * shape.rows; }

std::int64_t VertexCountOf(const TorusShape& shape) { return 6 * std::int64_t{shape.segments} * shape.sides; }

std::int64_t VertexCountOf(const ScreenQuadShape&) { return 6; }

std::vector<ShapeVertex> MakeShape(const SphereShape& shape) {
    std::vector<ShapeVertex> out;
    out.reserve(static_cast<std::size_t>(VertexCountOf(shape)));
    // u (0..1) turns around the Y axis from +Z towards +X; v climbs from the
    // south pole. At the poles the direction of u is that of the segment's
    // middle, so each pole triangle faces its own way.
    auto at = [&](double u, int ring) {
        const double longitude = u >= 1.0 ? 0.0 : TwoPi * u;  // the seam closes, as Turn's
        const double latitude = std::numbers::pi * (static_cast<double>(ring) / shape.rings - 0.5);
        const vec3 normal(F(std::cos(latitude) * std::sin(longitude)), F(std::sin(latitude)),
                          F(std::cos(latitude) * std::cos(longitude)));
        const vec3 binormal(F(-std::sin(latitude) * std::sin(longitude)), F(std::cos(latitude)),
                            F(-std::sin(latitude) * std::cos(longitude)));
        const vec3 position = ring == 0             ? vec3(0.0f, -shape.radius, 0.0f)
                              : ring == shape.rings ? vec3(0.0f, shape.radius, 0.0f)
                                                    : Scaled(normal, shape.radius);
        return ShapeVertex{position, vec2(F(u), F(static_cast<double>(ring) / shape.rings)), normal, binormal};
    };
    for (int i = 0; i < shape.segments; ++i) {
        const double u0 = static_cast<double>(i) / shape.segments;
        const double u1 = static_cast<double>(i + 1) / shape.segments;
        const double middle = (u0 + u1) / 2.0;
        out.insert(out.end(), {at(middle, 0), at(u1, 1), at(u0, 1)});
        for (int ring = 1; ring + 1 < shape.rings; ++ring)
            AddQuad(out, at(u0, ring), at(u1, ring), at(u1, ring + 1), at(u0, ring + 1));
        out.insert(out.end(), {at(u0, shape.rings - 1), at(u1, shape.rings - 1), at(middle, shape.rings)});
    }
    return out;
}

std::vector<ShapeVertex> MakeShape(const BoxShape& shape) {
    const vec3 h = Scaled(shape.size, 0.5f);
    std::vector<ShapeVertex> out;
    out.reserve(36);
    // Each face from its lower left corner seen from outside: u to the
    // right, v up, u x v outwards.
    struct Face {
        vec3 corner, u, v;
    };
    const Face faces[] = {
        {vec3(-h.x, -h.y, h.z), vec3(shape.size.x, 0, 0), vec3(0, shape.size.y, 0)},   // +Z
        {vec3(h.x, -h.y, h.z), vec3(0, 0, -shape.size.z), vec3(0, shape.size.y, 0)},   // +X
        {vec3(h.x, -h.y, -h.z), vec3(-shape.size.x, 0, 0), vec3(0, shape.size.y, 0)},  // -Z
        {vec3(-h.x, -h.y, -h.z), vec3(0, 0, shape.size.z), vec3(0, shape.size.y, 0)},  // -X
        {vec3(-h.x, h.y, h.z), vec3(shape.size.x, 0, 0), vec3(0, 0, -shape.size.z)},   // +Y
        {vec3(-h.x, -h.y, -h.z), vec3(shape.size.x, 0, 0), vec3(0, 0, shape.size.z)},  // -Y
    };
    for (const Face& face : faces)
        AddGrid(out, face.corner, face.u, face.v, 1, 1);
    return out;
}

std::vector<ShapeVertex> MakeShape(const PlaneShape& shape) {
    std::vector<ShapeVertex> out;
    out.reserve(static_cast<std::size_t>(VertexCountOf(shape)));
    AddGrid(out, vec3(-shape.width / 2, 0.0f, shape.depth / 2), vec3(shape.width, 0.0f, 0.0f),
            vec3(0.0f, 0.0f, -shape.depth), shape.columns, shape.rows);
    return out;
}

std::vector<ShapeVertex> MakeShape(const TorusShape& shape) {
    std::vector<ShapeVertex> out;
    out.reserve(static_cast<std::size_t>(VertexCountOf(shape)));
    auto at = [&](int i, int j) {
        const double ring = Turn(i, shape.segments);
        const double tube = Turn(j, shape.sides);
        const vec3 outward(F(std::sin(ring)), 0.0f, F(std::cos(ring)));  // from the axis to the tube's middle
        const vec3 normal(F(std::cos(tube) * std::sin(ring)), F(std::sin(tube)), F(std::cos(tube) * std::cos(ring)));
        const vec3 binormal(F(-std::sin(tube) * std::sin(ring)), F(std::cos(tube)),
                            F(-std::sin(tube) * std::cos(ring)));
        const vec3 position = Sum(Scaled(outward, shape.radius), Scaled(normal, shape.tube));
        return ShapeVertex{position,
                           vec2(F(static_cast<double>(i) / shape.segments), F(static_cast<double>(j) / shape.sides)),
                           normal, binormal};
    };
    for (int i = 0; i < shape.segments; ++i)
        for (int j = 0; j < shape.sides; ++j)
            AddQuad(out, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    return out;
}

std::vector<ShapeVertex> MakeShape(const ScreenQuadShape&) {
    std::vector<ShapeVertex> out;
    AddGrid(out, vec3(-1.0f, -1.0f, 0.0f), vec3(2.0f, 0.0f, 0.0f), vec3(0.0f, 2.0f, 0.0f), 1, 1);
    return out;
}
