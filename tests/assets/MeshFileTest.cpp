// Mesh files as the engine's vertices: triangles, the format from what the
// file holds, every index and accessor checked against its data.

#include "AssetFiles.h"

#include "assets/MeshFile.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Files a glTF file may name, by URI.
ReadNearFile Near(std::map<std::string, std::string> files) {
    // The lambda captures the map by value, so the reader keeps its own copy. An unknown URI sets
    // why to "does not exist" and gives nullopt; one refused case expects that text inside the
    // decoder's message.
    return [files](const std::string& uri, std::string& why) -> std::optional<std::string> {
        auto it = files.find(uri);
        if (it == files.end()) {
            why = "does not exist";
            return std::nullopt;
        }
        return it->second;
    };
}

// Copies the unsigned bytes one by one into a std::string.
std::string Bytes(const std::vector<unsigned char>& v) { return {v.begin(), v.end()}; }

TEST(MeshFile, ObjGivesPositionsTextureCoordinatesAndNormals) {
    std::string why;
    // The upper-case ".OBJ" name is accepted. Near({}) offers no other files, and 100 is the
    // vertex limit.
    std::optional<DecodedMesh> mesh = DecodeMesh(TriangleObj(), "tri.OBJ", Near({}), 100, why);
    ASSERT_TRUE(mesh) << why;
    EXPECT_EQ(mesh->format, 7);
    EXPECT_EQ(mesh->vertexCount, 3);
    // 24 floats for 3 vertices, so 8 floats per vertex in this format.
    EXPECT_EQ(mesh->vertices, (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 1,  //
                                                  1, 0, 0, 1, 0, 0, 0, 1,  //
                                                  0, 1, 0, 0, 1, 0, 0, 1}));
    // A face without normals takes the normals out of the format; a quad is
    // two triangles.
    mesh = DecodeMesh("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n", "quad.obj", Near({}), 100, why);
    ASSERT_TRUE(mesh) << why;
    EXPECT_EQ(mesh->format, 1);
    // Four corners give 6 vertices: the quad becomes two triangles, and each triangle writes all
    // three of its corners, with none shared.
    EXPECT_EQ(mesh->vertexCount, 6);
}

TEST(MeshFile, GltfAndGlbGiveTheFirstMeshWithBinormals) {
    const std::vector<unsigned char> buffer = TriangleGltfBuffer();
    std::string why;
    // The GLB is decoded with no other files, while the .gltf reads "t.bin" through Near. Both
    // must give the same vertex data.
    std::optional<DecodedMesh> glb = DecodeMesh(TriangleGlb(), "t.glb", Near({}), 100, why);
    ASSERT_TRUE(glb) << why;
    EXPECT_EQ(glb->format, 15);
    EXPECT_EQ(glb->vertexCount, 3);
    EXPECT_EQ(glb->vertices, TriangleGltfVertices());
    std::optional<DecodedMesh> gltf =
        DecodeMesh(TriangleGltfJson("t.bin", buffer.size()), "t.gltf", Near({{"t.bin", Bytes(buffer)}}), 100, why);
    ASSERT_TRUE(gltf) << why;
    EXPECT_EQ(gltf->vertices, TriangleGltfVertices());
}

TEST(MeshFile, RefusesBrokenFilesAndTooManyVertices) {
    const std::vector<unsigned char> buffer = TriangleGltfBuffer();
    // Cut to 100 bytes, shorter than the buffer the JSON declares.
    std::string shortBuffer = Bytes(buffer).substr(0, 100);
    std::string pastView = TriangleGltfJson("t.bin", buffer.size());
    // The replaced text is exactly 16 characters. Moving the offset by 3 makes an accessor reach
    // past its buffer view.
    pastView.replace(pastView.find(R"("byteOffset": 96)"), 16, R"("byteOffset": 99)");
    std::string badIndex = Bytes(buffer);
    badIndex[144] = 9;  // the first index names vertex 9 of 3
    struct Case {
        std::string bytes;
        std::string name;
        std::map<std::string, std::string> near;
        std::size_t maxVertices;
        std::string why;
    } cases[] = {
        {TriangleObj(), "tri.obj", {}, 2, "has 3 vertices, more than the 2 a frame may draw"},
        {"v 0 0 0\nf 1 2 3\n", "bad.obj", {}, 100, "is a broken OBJ file"},
        {"# nothing\n", "empty.obj", {}, 100, "has no faces"},
        {TriangleObj(), "tri.stl", {}, 100, "is not named as an OBJ, glTF or GLB file"},
        {"{not json", "t.gltf", {}, 100, "is a broken glTF file"},
        {TriangleGltfJson("t.bin", buffer.size()),
         "t.gltf",
         {},
         100,
         "names the buffer \"t.bin\", which does not exist"},
        {TriangleGltfJson("t.bin", buffer.size()), "t.gltf", {{"t.bin", shortBuffer}}, 100, "is a broken glTF file"},
        {pastView,
         "t.gltf",
         {{"t.bin", Bytes(buffer)}},
         100,
         "is a broken glTF file: an accessor reaches past its buffer view"},
        {TriangleGltfJson("t.bin", buffer.size()),
         "t.gltf",
         {{"t.bin", badIndex}},
         100,
         "is a broken glTF file: an index names a vertex the primitive does not have"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(DecodeMesh(c.bytes, c.name, Near(c.near), c.maxVertices, why)) << c.why;
        // Only the start of why is compared, so a decoder may add detail after it, such as a
        // parser's reason after "is a broken glTF file".
        EXPECT_EQ(why.substr(0, c.why.size()), c.why);
    }
}

}  // namespace
