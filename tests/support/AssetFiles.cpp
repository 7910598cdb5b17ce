/*
 * Builds test asset bytes in memory. PNG and JPEG files come from stb_image_write's callback
 * writer, whose chunks Append collects into a string. The OBJ triangle is plain text. The glTF
 * triangle is built in layers: TriangleGlb wraps the bytes of TriangleGltfBuffer and the JSON of
 * TriangleGltfJson (with an empty uri) in a GLB container, so the declared byteLength always
 * equals the binary chunk that follows. WriteFile puts any of these on disk and creates missing
 * parent folders first.
 */
#include "AssetFiles.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

// stb may call this several times per image; each chunk is appended to the string passed as
// context.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

template <class T>
void Put(std::vector<unsigned char>& out, std::initializer_list<T> values) {
    // Copies each value's object representation in the machine's own byte order; memcpy reads the
    // bytes without reinterpreting a T through a pointer cast.
    for (T v : values) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof v);
        out.insert(out.end(), bytes, bytes + sizeof v);
    }
}

void PutU32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

}  // namespace

std::string PngFile(int width, int height, const std::vector<unsigned char>& rgba) {
    std::string out;
    // Four channels with a row stride of width * 4 bytes, so rgba must hold width * height * 4
    // bytes.
    stbi_write_png_to_func(Append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

std::string JpegFile(int width, int height, const std::vector<unsigned char>& rgba) {
    std::string out;
    // 100 is stb's highest JPEG quality. JPEG stays lossy, so decoded pixels can still differ from
    // rgba.
    stbi_write_jpg_to_func(Append, &out, width, height, 4, rgba.data(), 100);
    return out;
}

std::string TriangleObj() {
    return "# one triangle\n"
           "mtllib missing.mtl\n"
           "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
           "vt 0 0\nvt 1 0\nvt 0 1\n"
           "vn 0 0 1\n"
           "f 1/1/1 2/2/1 3/3/1\n";
}

// Positions at 0 (36 bytes), texture coordinates at 36 (24), normals at 60
// (36), tangents at 96 (48), three ushort indices at 144 (6), padded to 152.
std::vector<unsigned char> TriangleGltfBuffer() {
    std::vector<unsigned char> out;
    // Three positions of three floats: 36 bytes at offset 0.
    Put<float>(out, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    // Three texture coordinates of two floats: 24 bytes at offset 36. The last v of 0.25 becomes
    // 0.75 once flipped.
    Put<float>(out, {0, 0, 1, 0, 0, 0.25f});
    Put<float>(out, {0, 0, 1, 0, 0, 1, 0, 0, 1});
    // Four floats per tangent, with w = -1 as the handedness sign, giving 48 bytes at offset 96.
    Put<float>(out, {1, 0, 0, -1, 1, 0, 0, -1, 1, 0, 0, -1});
    // The indices 2, 1, 0 plus a trailing 0 make 8 bytes, bringing the buffer to 152. The index
    // accessor reads only count 3, so only 6 bytes.
    Put<std::uint16_t>(out, {2, 1, 0, 0});
    return out;
}

std::string TriangleGltfJson(const std::string& uri, std::size_t bufferLength) {
    // An empty uri leaves "uri" out, which in glTF means the buffer is the GLB's own binary chunk.
    const std::string buffer = uri.empty()
                                   ? R"({"byteLength": )" + std::to_string(bufferLength) + "}"
                                   : R"({"uri": ")" + uri + R"(", "byteLength": )" + std::to_string(bufferLength) + "}";
    // componentType 5126 is float and 5123 is unsigned short. View 0 spans the 144 bytes of the
    // four attribute arrays, and view 1 spans the 6 index bytes after them.
    return R"({"asset": {"version": "2.0"}, "buffers": [)" + buffer + R"(],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 144},
                  {"buffer": 0, "byteOffset": 144, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
    {"bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "VEC2"},
    {"bufferView": 0, "byteOffset": 60, "componentType": 5126, "count": 3, "type": "VEC3"},
    {"bufferView": 0, "byteOffset": 96, "componentType": 5126, "count": 3, "type": "VEC4"},
    {"bufferView": 1, "byteOffset": 0, "componentType": 5123, "count": 3, "type": "SCALAR"}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1, "NORMAL": 2, "TANGENT": 3},
                              "indices": 4}]}]})";
}

std::string TriangleGlb() {
    std::vector<unsigned char> bin = TriangleGltfBuffer();
    std::string json = TriangleGltfJson("", bin.size());
    // GLB chunk lengths must be multiples of 4. Spaces pad the JSON because a parser ignores them.
    while (json.size() % 4 != 0)
        json += ' ';
    std::string out = "glTF";
    PutU32(out, 2);
    // Total length is the 12-byte header, plus 8 bytes of chunk header and the JSON, plus 8 bytes
    // of chunk header and the 152 binary bytes.
    PutU32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    PutU32(out, static_cast<std::uint32_t>(json.size()));
    out += "JSON";
    out += json;
    PutU32(out, static_cast<std::uint32_t>(bin.size()));
    // The explicit length keeps the terminating NUL of the chunk type; a plain literal would stop
    // after three characters.
    out += std::string("BIN\0", 4);
    out.append(bin.begin(), bin.end());
    return out;
}

// Each vertex has 11 floats: position 3, texture coordinate 2, normal 3, binormal 3. The first one
// is the file's vertex 2, (0,1,0), whose v of 0.25 becomes 1 - 0.25 = 0.75.
std::vector<float> TriangleGltfVertices() {
    // Drawn by the indices 2, 1, 0; v = 1 - the file's v; binormal =
    // cross(normal, tangent) x the tangent's sign = cross(z, x) x -1 = -y.
    return {0, 1, 0, 0, 0.75f, 0, 0, 1, 0, -1, 0,  //
            1, 0, 0, 1, 1,     0, 0, 1, 0, -1, 0,  //
            0, 0, 0, 0, 1,     0, 0, 1, 0, -1, 0};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream writes and closes at once, and a failed open or write goes unreported.
    std::ofstream(path, std::ios::binary) << bytes;
}
