// The generator shapes against what geometry says of them: surfaces where
// they should be, closed where they should be, areas that converge, and the
// attribute conventions every shape promises (outward winding, unit normals,
// aBinormal along growing aTexCoord.y, cross(aBinormal, aNormal) along
// growing aTexCoord.x).

#include "render/MeshShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

using std::numbers::pi;

// Double-precision copy of a vector, so that cross products, lengths and summed areas built from
// float positions do not pile up float rounding across thousands of triangles.
struct V3 {
    double x, y, z;
};
V3 D(const vec3& v) { return {v.x, v.y, v.z}; }
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Right-handed cross product: its length is twice the area of the triangle spanned by a and b, and
// its direction follows their winding.
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(V3 a) { return std::sqrt(Dot(a, a)); }

// Reads the list as separate triangles, three vertices each, and sums half the length of each
// triangle's edge cross product; vertices past the last full triple are ignored. For example,
// (0,0,0), (1,0,0), (0,1,0) gives a cross of (0,0,1), so it adds 0.5.
double Area(const std::vector<ShapeVertex>& vertices) {
    double area = 0;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
        area += Length(Cross(Sub(D(vertices[i + 1].position), D(vertices[i].position)),
                             Sub(D(vertices[i + 2].position), D(vertices[i].position)))) /
                2;
    return area;
}

// One generated shape, with what it must match: its vertex list, the count VertexCountOf reports
// for it, whether the edge-pairing test applies, and the smooth surface's area and distance
// function.
struct Case {
    std::string name;
    std::vector<ShapeVertex> vertices;
    std::int64_t count;
    bool closed;
    double area;  // what the smooth surface has
    // Relative, not absolute: the test allows area * areaTolerance, so 0.01 on the sphere's 16 pi
    // (about 50.27) allows about 0.5.
    double areaTolerance;
    std::function<double(const vec3&)> offSurface;  // distance of a point from the surface
};

// Expected areas: sphere of radius 2 has 4 pi r^2 = 16 pi; box 1 x 2 x 3 has 2 (2 + 6 + 3) = 22;
// plane 4 x 2 has 8; torus with radii 3 and 0.5 has 4 pi^2 R r, about 59.2; the quad spans 2 x 2 =
// 4. Curved shapes are faceted, so they get 1% tolerance and flat ones 1e-6.
std::vector<Case> Cases() {
    const SphereShape sphere{2.0f, 64, 32};
    const BoxShape box{vec3(1.0f, 2.0f, 3.0f)};
    const PlaneShape plane{4.0f, 2.0f, 3, 5};
    const TorusShape torus{3.0f, 0.5f, 96, 32};
    return {
        {"sphere", MakeShape(sphere), VertexCountOf(sphere), true, 4 * pi * 4, 0.01,
         [](const vec3& p) { return std::abs(Length(D(p)) - 2.0); }},
        {"box", MakeShape(box), VertexCountOf(box), true, 2 * (1 * 2 + 2 * 3 + 1 * 3), 1e-6,
         [](const vec3& p) {
             // On the surface: inside, and on one face's plane.
             const double inside =
                 std::max({std::abs(double{p.x}) - 0.5, std::abs(double{p.y}) - 1.0, std::abs(double{p.z}) - 1.5});
             // The largest excess over the half-extents (0.5, 1, 1.5) is zero only on a face, so
             // its magnitude is the error. For example, (0.5, 0, 0) gives max(0, -1, -1.5) = 0,
             // and (0.6, 0, 0) gives 0.1.
             return std::abs(inside);
         }},
        {"plane", MakeShape(plane), VertexCountOf(plane), false, 8, 1e-6,
         [](const vec3& p) {
             // The plane lies in y = 0 over x in [-2, 2] and z in [-1, 1]. Each term adds how far
             // a point sits off that plane or past an edge.
             return std::abs(p.y) + std::max(0.0, std::abs(double{p.x}) - 2.0) +
                    std::max(0.0, std::abs(double{p.z}) - 1.0);
         }},
        {"torus", MakeShape(torus), VertexCountOf(torus), true, 4 * pi * pi * 3 * 0.5, 0.01,
         [](const vec3& p) { return std::abs(std::hypot(std::hypot(p.x, p.z) - 3.0, p.y) - 0.5); }},
        {"screen quad", MakeShape(ScreenQuadShape{}), VertexCountOf(ScreenQuadShape{}), false, 4, 1e-6,
         [](const vec3& p) {
             // The quad lies in z = 0 over [-1, 1] on x and y, which is the whole of clip space.
             return std::abs(double{p.z}) + std::max(0.0, std::abs(double{p.x}) - 1.0) +
                    std::max(0.0, std::abs(double{p.y}) - 1.0);
         }},
    };
}

TEST(MeshShapes, EachShapeLiesOnItsSurfaceWithTheAreaItShouldHave) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(static_cast<std::int64_t>(c.vertices.size()), c.count);
        ASSERT_EQ(c.vertices.size() % 3, 0u);
        double worst = 0;
        for (const ShapeVertex& v : c.vertices)
            worst = std::max(worst, c.offSurface(v.position));
        // Allows only float rounding of positions; a vertex misplaced by any real amount exceeds
        // it.
        EXPECT_LT(worst, 1e-5);
        EXPECT_NEAR(Area(c.vertices), c.area, c.area * c.areaTolerance);
    }
}

// On a closed surface every directed edge must appear exactly once and its reverse exactly once:
// two neighbours share it with opposite winding.
TEST(MeshShapes, ClosedShapesShareEveryEdgeWithOneNeighbourTurnedTheOtherWay) {
    using Point = std::tuple<float, float, float>;
    for (const Case& c : Cases()) {
        if (!c.closed)
            continue;
        SCOPED_TRACE(c.name);
        // Directed edges by the exact bits of their ends: a crack at a seam
        // or a pole leaves an edge without its twin.
        std::map<std::pair<Point, Point>, int> edges;
        for (std::size_t i = 0; i < c.vertices.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                const vec3& a = c.vertices[i + static_cast<std::size_t>(k)].position;
                const vec3& b = c.vertices[i + static_cast<std::size_t>((k + 1) % 3)].position;
                if (a == b)
                    continue;  // a pole triangle's collapsed side
                // Keyed by exact float values, so the two sides of a seam match only if the
                // generator computes their shared vertices to identical bits.
                ++edges[{{a.x, a.y, a.z}, {b.x, b.y, b.z}}];
            }
        int unmatched = 0;
        for (const auto& [edge, count] : edges) {
            const auto twin = edges.find({edge.second, edge.first});
            // Counts an edge that occurs twice, lacks its reverse, or whose reverse occurs twice.
            // Both halves of a broken pair are counted, so a single crack adds 2.
            if (count != 1 || twin == edges.end() || twin->second != 1)
                ++unmatched;
        }
        EXPECT_EQ(unmatched, 0);
    }
}

TEST(MeshShapes, AttributesFollowTheConventionsOfEveryShape) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        int bad = 0;
        for (std::size_t i = 0; i < c.vertices.size(); i += 3) {
            const ShapeVertex& a = c.vertices[i];
            const ShapeVertex& b = c.vertices[i + 1];
            const ShapeVertex& d = c.vertices[i + 2];
            for (const ShapeVertex* v : {&a, &b, &d}) {
                // Each vertex must have unit normal and unit binormal, the two at right angles,
                // and texture coordinates within [0, 1].
                bad += std::abs(Length(D(v->normal)) - 1) > 1e-5;
                bad += std::abs(Length(D(v->binormal)) - 1) > 1e-5;
                bad += std::abs(Dot(D(v->normal), D(v->binormal))) > 1e-5;
                bad += v->texCoord.x < 0 || v->texCoord.x > 1 || v->texCoord.y < 0 || v->texCoord.y > 1;
            }
            // The surface's own derivatives along u and v from the triangle's
            // edges and texture coordinates.
            const V3 e1 = Sub(D(b.position), D(a.position));
            const V3 e2 = Sub(D(d.position), D(a.position));
            const double du1 = b.texCoord.x - a.texCoord.x, dv1 = b.texCoord.y - a.texCoord.y;
            const double du2 = d.texCoord.x - a.texCoord.x, dv2 = d.texCoord.y - a.texCoord.y;
            // Solving e1 = du1 Pu + dv1 Pv and e2 = du2 Pu + dv2 Pv by Cramer's rule gives the
            // surface's derivatives Pu and Pv. det is the determinant of that 2x2 system, and it
            // vanishes when the triangle's UVs are collinear.
            const double det = du1 * dv2 - du2 * dv1;
            const V3 face = Cross(e1, e2);
            // Triangles with no area, such as those collapsed at a pole, or with degenerate UVs,
            // say nothing about direction, so they are skipped.
            if (Length(face) < 1e-12 || std::abs(det) < 1e-12)
                continue;
            const V3 alongU = {(e1.x * dv2 - e2.x * dv1) / det, (e1.y * dv2 - e2.y * dv1) / det,
                               (e1.z * dv2 - e2.z * dv1) / det};
            const V3 alongV = {(e2.x * du1 - e1.x * du2) / det, (e2.y * du1 - e1.y * du2) / det,
                               (e2.z * du1 - e1.z * du2) / det};
            for (const ShapeVertex* v : {&a, &b, &d}) {
                bad += Dot(face, D(v->normal)) <= 0;  // counter-clockwise seen from where the normal points
                // The binormal must point the way aTexCoord.y grows, and binormal x normal the way
                // aTexCoord.x grows. Only the sign is checked, not the exact angle.
                bad += Dot(alongV, D(v->binormal)) <= 0;
                bad += Dot(alongU, Cross(D(v->binormal), D(v->normal))) <= 0;
            }
        }
        EXPECT_EQ(bad, 0);
    }
}

// For a unit sphere, normal . position = 1 holds only when the normal equals the position's
// direction. For the torus, fromTube is the step from the nearest point on the radius-2 centre
// circle, of length 0.5, so a dot of 0.5 means the normal is aligned with it.
TEST(MeshShapes, NormalsPointAwayFromTheInside) {
    for (const ShapeVertex& v : MakeShape(SphereShape{1.0f, 12, 6}))
        EXPECT_NEAR(Dot(D(v.normal), D(v.position)), 1.0, 1e-5);
    for (const ShapeVertex& v : MakeShape(TorusShape{2.0f, 0.5f, 12, 8})) {
        const double ring = std::hypot(v.position.x, v.position.z);
        const V3 fromTube = {v.position.x - v.position.x / ring * 2, v.position.y,
                             v.position.z - v.position.z / ring * 2};
        EXPECT_NEAR(Dot(D(v.normal), fromTube), 0.5, 1e-5);
    }
    for (const ShapeVertex& v : MakeShape(PlaneShape{}))
        EXPECT_EQ(v.normal, vec3(0, 1, 0));
    for (const ShapeVertex& v : MakeShape(ScreenQuadShape{}))
        EXPECT_EQ(v.normal, vec3(0, 0, 1));
}

// The quad's vertices are folded by position into a map, so its four distinct corners remain and
// are sorted by (x, y). Each corner's texture coordinate must be (position + 1) / 2.
TEST(MeshShapes, AScreenQuadCoversClipSpaceWithItsCornersTextured) {
    const std::vector<ShapeVertex> quad = MakeShape(ScreenQuadShape{});
    std::map<std::pair<float, float>, std::pair<float, float>> corners;
    for (const ShapeVertex& v : quad)
        corners[{v.position.x, v.position.y}] = {v.texCoord.x, v.texCoord.y};
    using Corner = std::pair<std::pair<float, float>, std::pair<float, float>>;
    EXPECT_EQ(std::vector<Corner>(corners.begin(), corners.end()),
              (std::vector<Corner>{{{-1, -1}, {0, 0}}, {{-1, 1}, {0, 1}}, {{1, -1}, {1, 0}}, {{1, 1}, {1, 1}}}));
}

}  // namespace
