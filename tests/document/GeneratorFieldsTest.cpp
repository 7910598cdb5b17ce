// Generator nodes as documents hold them: every key may be left out, what
// loads is made at once, and a value out of range refuses the document with
// one line naming the node, the key and what the class takes.

#include "DocumentTestSupport.h"
#include "LogCapture.h"

#include "document/DeserializeDocument.h"
#include "document/DocumentMessages.h"
#include "drawing/Texture.h"
#include "drawing/VertexBuffer.h"
#include "nodes/Document.h"
#include "render/GeneratedMeshNode.h"
#include "render/NoiseTextureNode.h"
#include "render/RenderMessages.h"
#include "render/TextNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include <memory>
#include <string>

namespace {

// The root Document (id 1) lists one empty Graph (id 2), and the given entries follow it. The
// graph sits at index 0 of the root's owned nodes, so the caller's first node is at index 1.
std::string WithRoot(const std::string& nodes) {
    return R"({"nodes": [{"node": "Document", "id": 1, "slots": {"graphs": [2]}},
                         {"node": "Graph", "id": 2, "slots": {"nodes": []}}, )" +
           nodes + "]}";
}

template <class C>
C* NodeAt(const Document& root, std::size_t index) {
    // at() throws on an index past the end. dynamic_cast gives null when the node there is of
    // another class, and callers either assert on that or let Vertices turn it into -1.
    return dynamic_cast<C*>(root.OwnedNodes().at(index));
}

// -1 stands for a missing node or a node without a vertex buffer, so a failed load shows up as a
// wrong count instead of a crash.
int Vertices(const MeshNode* mesh) {
    return mesh != nullptr && mesh->GetVertexBuffer() != nullptr ? mesh->GetVertexBuffer()->VertexCount() : -1;
}

}  // namespace

TEST(GeneratorFields, EveryKeyMayBeLeftOutAndTheNodesAreMadeAtLoad) {
    LogCapture log;
    std::unique_ptr<Document> root(DeserializeDocument(WithRoot(R"(
        {"node": "Sphere Mesh", "id": 3}, {"node": "Box Mesh", "id": 4}, {"node": "Plane Mesh", "id": 5},
        {"node": "Torus Mesh", "id": 6}, {"node": "Screen Quad", "id": 7}, {"node": "Noise Texture", "id": 8},
        {"node": "Text", "id": 9, "text": "Hi"}, {"node": "Text Atlas", "id": 10, "slots": {"Text": 9}},
        {"node": "Plane Mesh", "id": 11, "width": 2, "depth": 3, "columns": 4, "rows": 5},
        {"node": "Noise Texture", "id": 12, "size": 16, "seed": -3, "octaves": 2})")
                                                           .c_str()));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Count(LogError) + log.Count(LogWarning), 0);
    // Defaults traced: the sphere gives 32 * (96 - 6) = 2880 vertices, the box 36, a default plane
    // 6, and the torus 6 * 48 * 16 = 4608.
    EXPECT_EQ(Vertices(NodeAt<SphereMeshNode>(*root, 1)), 32 * (6 * 16 - 6));
    EXPECT_EQ(Vertices(NodeAt<BoxMeshNode>(*root, 2)), 36);
    EXPECT_EQ(Vertices(NodeAt<PlaneMeshNode>(*root, 3)), 6);
    EXPECT_EQ(Vertices(NodeAt<TorusMeshNode>(*root, 4)), 6 * 48 * 16);
    EXPECT_EQ(Vertices(NodeAt<ScreenQuadNode>(*root, 5)), 6);
    auto* noise = NodeAt<NoiseTextureNode>(*root, 6);
    ASSERT_NE(noise, nullptr);
    ASSERT_NE(noise->GetValue(), nullptr);
    EXPECT_EQ(noise->GetValue()->width, 256);
    EXPECT_EQ(Vertices(NodeAt<TextMeshNode>(*root, 7)), 12);
    auto* atlas = NodeAt<TextAtlasNode>(*root, 8);
    ASSERT_NE(atlas, nullptr);
    // The atlas is linked to node 9 through its Text slot. The text mesh must hold the very atlas
    // object the atlas node produced, and that object must not be null.
    EXPECT_EQ(atlas->GetValue(), NodeAt<TextMeshNode>(*root, 7)->GetAtlas());
    EXPECT_NE(atlas->GetValue(), nullptr);

    const PlaneShape plane = NodeAt<PlaneMeshNode>(*root, 9)->GetShape();
    EXPECT_EQ(std::tie(plane.width, plane.depth, plane.columns, plane.rows), std::make_tuple(2.0f, 3.0f, 4, 5));
    // 4 columns by 5 rows at 6 vertices each gives 120, against 6 for the default plane.
    EXPECT_EQ(Vertices(NodeAt<PlaneMeshNode>(*root, 9)), 6 * 4 * 5);
    const NoiseSpec noiseSpec = NodeAt<NoiseTextureNode>(*root, 10)->GetNoise();
    EXPECT_EQ(std::tie(noiseSpec.size, noiseSpec.seed, noiseSpec.octaves), std::make_tuple(16, -3, 2));
}

TEST(GeneratorFields, AValueOutOfRangeRefusesTheDocumentWithOneLine) {
    // A quoted JSON string of 50000 characters. The expected line for it names 300000 vertices
    // against the 262144 limit.
    const std::string manyCharacters = "\"" + std::string(50000, 'x') + "\"";
    // Each case is one node entry paired with the single error line it must produce. The size
    // cases trace as follows: a 1024x1024 sphere gives 1024 * 6138 = 6285312 vertices and a
    // 1024x1024 plane gives 6291456, both over 262144. 1e39 is past the float range, so the value
    // reported is HUGE_VAL. A fractional sides value fails the integer type check before any range
    // check.
    const struct {
        std::string node;
        std::string line;
    } cases[] = {
        {R"({"node": "Sphere Mesh", "id": 3, "segments": 2})",
         MessageLine(RenderMessages::GeneratorFieldOutOfRange, 3, "segments", 2.0, "Sphere Mesh", "3 to 1024")},
        {R"({"node": "Sphere Mesh", "id": 3, "radius": 0})",
         MessageLine(RenderMessages::GeneratorFieldOutOfRange, 3, "radius", 0.0, "Sphere Mesh",
                     "more than 0, world units")},
        {R"({"node": "Sphere Mesh", "id": 3, "segments": 1024, "rings": 1024})",
         MessageLine(RenderMessages::GeneratedMeshTooLarge, 3, "Sphere Mesh", 1024LL * (6 * 1024 - 6), 262144LL)},
        {R"({"node": "Box Mesh", "id": 3, "size": {"x": 1, "y": 0, "z": 1}})",
         MessageLine(RenderMessages::GeneratorFieldOutOfRange, 3, "size", 0.0, "Box Mesh",
                     "each more than 0, world units")},
        {R"({"node": "Plane Mesh", "id": 3, "depth": 1e39})",
         MessageLine(RenderMessages::GeneratorFieldOutOfRange, 3, "depth", HUGE_VAL, "Plane Mesh",
                     "more than 0, world units")},
        {R"({"node": "Plane Mesh", "id": 3, "columns": 1024, "rows": 1024})",
         MessageLine(RenderMessages::GeneratedMeshTooLarge, 3, "Plane Mesh", 6LL * 1024 * 1024, 262144LL)},
        {R"({"node": "Torus Mesh", "id": 3, "tube": -1})",
         MessageLine(RenderMessages::GeneratorFieldOutOfRange, 3, "tube", -1.0, "Torus Mesh",
                     "more than 0, world units")},
        {R"({"node": "Torus Mesh", "id": 3, "sides": 2.5})",
         MessageLine(DocumentMessages::FieldNotOfType, "Node 3", "sides", "", "a 32-bit integer")},
        {R"({"node": "Noise Texture", "id": 3, "size": 2048})",
         MessageLine(RenderMessages::GeneratorFieldOutOfRange, 3, "size", 2048.0, "Noise Texture", "1 to 1024 pixels")},
        {R"({"node": "Noise Texture", "id": 3, "octaves": 0})",
         MessageLine(RenderMessages::GeneratorFieldOutOfRange, 3, "octaves", 0.0, "Noise Texture", "1 to 10")},
        {R"({"node": "Text", "id": 3})",
         MessageLine(DocumentMessages::FieldNotOfType, "Node 3", "text", "missing or ", "a string")},
        {R"({"node": "Text", "id": 3, "text": "a", "size": 300})",
         MessageLine(RenderMessages::GeneratorFieldOutOfRange, 3, "size", 300.0, "Text", "4 to 256 pixels")},
        {R"({"node": "Text", "id": 3, "text": "a", "align": "middle"})",
         MessageLine(RenderMessages::UnknownTextAlign, 3, "middle")},
        {R"({"node": "Text", "id": 3, "text": )" + manyCharacters + "}",
         MessageLine(RenderMessages::GeneratedMeshTooLarge, 3, "Text", 300000LL, 262144LL)},
    };
    for (const auto& c : cases) {
        // Only the first 80 characters are traced, so the 50000-character case does not flood the
        // failure output.
        SCOPED_TRACE(c.node.substr(0, 80));
        LogCapture log;
        std::unique_ptr<Document> root(DeserializeDocument(WithRoot(c.node).c_str()));
        // A refused document gives null as a whole; no part of it survives.
        EXPECT_EQ(root, nullptr);
        // ASSERT stops the case here when the count is wrong, so the index below is never read on
        // a short log.
        ASSERT_EQ(log.Count(LogError), 1);
        // The error is expected at index 1, after one line of another level logged earlier in the
        // load.
        const std::string line = log.Texts()[1];
        // Classes log type errors under their own prefix: the text after it counts.
        EXPECT_EQ(line.substr(line.find("]: ")), c.line.substr(c.line.find("]: ")));
    }
}
