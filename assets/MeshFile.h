#pragma once
// Decodes the mesh files that documents reference into the vertices a
// "Static Mesh" holds: Wavefront OBJ (tinyobjloader) and glTF 2.0, ".gltf"
// or ".glb" (tinygltf), told apart by the file name's extension.
//
// Triangles, unindexed, each vertex laid out by the vertex format of the
// attribute mask that follows from what the file holds: position (1)
// always, texture coordinates (2) and normals (4) when every vertex has
// them, and for glTF binormals (8) when it has normals and tangents as well
// (cross(normal, tangent) times the tangent's sign). A glTF file gives all
// primitives of its first mesh, merged; an OBJ file all its faces, polygons
// cut into fans. Texture coordinates are turned so that v = 0 is the bottom
// row of a texture, as the engine stores them (glTF counts v from the top).
//
// The vertex count is checked against maxVertices before the vertices are
// made, and every index and accessor against the data it reads.
//
// What this does NOT do: read materials, images, skins, morph targets,
// sparse accessors, or OBJ's second texture coordinate and vertex colours.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DecodedMesh {
    int format = 0;       // attribute mask
    int vertexCount = 0;  // vertices
    std::vector<float> vertices;
};

// Reads a file that the mesh file names (a glTF buffer), by its URI as
// written; nullopt, with why, when that is refused.
using ReadNearFile = std::function<std::optional<std::string>(const std::string& uri, std::string& why)>;

// True for a name the decoder reads: ".obj", ".gltf" or ".glb", in any case.
bool IsMeshFileName(std::string_view name);

std::optional<DecodedMesh> DecodeMesh(std::string_view bytes, std::string_view name, const ReadNearFile& readNear,
                                      std::size_t maxVertices, std::string& why);
