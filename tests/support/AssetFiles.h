#pragma once
// Small files of the kinds documents reference, made by the tests: images
// (through stb_image_write), a one-triangle OBJ and one-triangle glTF files.

#include <filesystem>
#include <string>
#include <vector>

// rgba: width x height pixels of 4 bytes, rows from the top down.
std::string PngFile(int width, int height, const std::vector<unsigned char>& rgba);
std::string JpegFile(int width, int height, const std::vector<unsigned char>& rgba);

// One triangle with texture coordinates and normals (v, vt, vn, f).
std::string TriangleObj();

// The triangle of TriangleGltfVertices: positions, texture coordinates,
// normals and tangents, indexed, in one buffer.
std::vector<unsigned char> TriangleGltfBuffer();
// The glTF JSON of that buffer, named by uri ("" for the GLB's own chunk).
std::string TriangleGltfJson(const std::string& uri, std::size_t bufferLength);
std::string TriangleGlb();
// What the engine's mesh of that triangle holds: format 15, three vertices
// of position, texture coordinate (v counted from the bottom), normal,
// binormal.
std::vector<float> TriangleGltfVertices();

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
