/*
 * Decodes OBJ and glTF/GLB bytes into one unindexed triangle list whose vertex layout is a bit
 * mask. DecodeMesh picks the decoder from the lowercased extension. Each decoder first checks
 * every index against the data it reads and totals the vertices, narrowing the mask to attributes
 * that every vertex has. Only after CountFits passes does it write the interleaved floats:
 * position, then texture coordinates, normal and binormal, in that order. glTF buffers named by
 * URI are fetched through the caller's ReadNearFile, by way of tinygltf file-system callbacks that
 * share a FileAccess.
 */
#include "assets/MeshFile.h"

#include <tiny_gltf.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// These bits form DecodedMesh::format. FloatsOf and the vertex-writing loops read them in this
// order.
enum : int { Position = 1, TexCoord = 2, Normal = 4, Binormal = 8 };

// The dot only counts when it comes after the last slash, so "dir.v/mesh" has no extension.
// "Model.OBJ" gives "obj".
std::string Extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string extension(name.substr(dot + 1));
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// Floats per vertex for a mask. Position | TexCoord | Normal gives 3 + 2 + 3 = 8.
int FloatsOf(int format) {
    return ((format & Position) ? 3 : 0) + ((format & TexCoord) ? 2 : 0) + ((format & Normal) ? 3 : 0) +
           ((format & Binormal) ? 3 : 0);
}

bool CountFits(std::size_t count, std::size_t maxVertices, std::string& why) {
    if (count <= maxVertices)
        return true;
    why = "has " + std::to_string(count) + " vertices, more than the " + std::to_string(maxVertices) +
          " a frame may draw";
    return false;
}

// --- Wavefront OBJ -------------------------------------------------------

std::optional<DecodedMesh> DecodeObj(std::string_view bytes, std::size_t maxVertices, std::string& why) {
    tinyobj::ObjReaderConfig config;
    // Polygons are cut into triangles, so each face contributes a multiple of 3 indices.
    config.triangulate = true;
    config.vertex_color = false;
    tinyobj::ObjReader reader;
    // Materials are not read: an empty library stands for every "mtllib".
    if (!reader.ParseFromString(std::string(bytes), std::string(), config)) {
        // Trailing line breaks are stripped so the message stays on one line.
        std::string error = reader.Error();
        while (!error.empty() && (error.back() == '\n' || error.back() == '\r'))
            error.pop_back();
        why = "is a broken OBJ file" + (error.empty() ? std::string() : ": " + error);
        return std::nullopt;
    }
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    // Element counts of each attribute array, used to bound the indices read from faces.
    const std::size_t positions = attrib.vertices.size() / 3;
    const std::size_t normals = attrib.normals.size() / 3;
    const std::size_t texCoords = attrib.texcoords.size() / 2;
    std::size_t count = 0;
    // Starts with every OBJ attribute. One face corner without a valid texture coordinate or
    // normal drops that attribute for the whole mesh. A bad position index is an error instead,
    // because position is always written.
    int format = Position | TexCoord | Normal;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        for (const tinyobj::index_t& index : shape.mesh.indices) {
            if (index.vertex_index < 0 || std::size_t(index.vertex_index) >= positions) {
                why = "is a broken OBJ file: a face names a vertex it does not have";
                return std::nullopt;
            }
            if (index.texcoord_index < 0 || std::size_t(index.texcoord_index) >= texCoords)
                format &= ~TexCoord;
            if (index.normal_index < 0 || std::size_t(index.normal_index) >= normals)
                format &= ~Normal;
        }
        // Each face corner becomes its own vertex, so the vertex count is the index count.
        count += shape.mesh.indices.size();
    }
    if (count == 0) {
        why = "has no faces";
        return std::nullopt;
    }
    if (!CountFits(count, maxVertices, why))
        return std::nullopt;
    DecodedMesh mesh{format, static_cast<int>(count), {}};
    mesh.vertices.reserve(count * std::size_t(FloatsOf(format)));
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        for (const tinyobj::index_t& index : shape.mesh.indices) {
            // Each index was checked in the first pass, so these reads stay in bounds.
            const float* p = &attrib.vertices[std::size_t(index.vertex_index) * 3];
            mesh.vertices.insert(mesh.vertices.end(), p, p + 3);
            if (format & TexCoord) {
                const float* t = &attrib.texcoords[std::size_t(index.texcoord_index) * 2];
                mesh.vertices.insert(mesh.vertices.end(), t, t + 2);
            }
            if (format & Normal) {
                const float* n = &attrib.normals[std::size_t(index.normal_index) * 3];
                mesh.vertices.insert(mesh.vertices.end(), n, n + 3);
            }
        }
    }
    return mesh;
}

// --- glTF 2.0 ------------------------------------------------------------

// One accessor's elements as floats (or indices), every byte it reads
// checked to lie within its buffer view and buffer.
class AccessorReader {
public:
    // Holds references to the model and the caller's why, so the model must outlive the reader.
    // why receives Fail messages directly.
    AccessorReader(const tinygltf::Model& model_, std::string& why_) : model(model_), why(why_) {}

    // components: floats an element has; normalized integer types are
    // accepted for texture coordinates.
    bool Floats(int index, int components, std::vector<float>& out) {
        // Check sets data and stride for this accessor, so the reads below must follow it with no
        // other Check in between.
        const tinygltf::Accessor* accessor = Check(index, components);
        if (accessor == nullptr)
            return false;
        const int type = accessor->componentType;
        // Only unsigned byte and unsigned short may stand in for floats, and only when marked
        // normalized. They map to 0 to 1, so byte 255 gives 1.0 and 128 gives about 0.502.
        const bool normalizedInteger = accessor->normalized && (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                                                type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
        if (type != TINYGLTF_COMPONENT_TYPE_FLOAT && !normalizedInteger)
            return Fail("an accessor of vertices is not of floats");
        const std::size_t size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(type));
        out.resize(accessor->count * std::size_t(components));
        // Element i starts i * stride bytes into the data, and its components are packed size
        // bytes apart inside it.
        for (std::size_t i = 0; i < accessor->count; ++i) {
            const unsigned char* element = data + i * stride;
            for (int c = 0; c < components; ++c) {
                const unsigned char* at = element + std::size_t(c) * size;
                float value = 0.0f;
                if (type == TINYGLTF_COMPONENT_TYPE_FLOAT) {
                    std::memcpy(&value, at, 4);
                } else if (size == 1) {
                    value = float(*at) / 255.0f;
                } else {
                    std::uint16_t v = 0;
                    std::memcpy(&v, at, 2);
                    value = float(v) / 65535.0f;
                }
                out[i * std::size_t(components) + std::size_t(c)] = value;
            }
        }
        return true;
    }

    bool Indices(int index, std::vector<std::uint32_t>& out) {
        // Indices are scalars, so one component is asked for.
        const tinygltf::Accessor* accessor = Check(index, 1);
        if (accessor == nullptr)
            return false;
        const int type = accessor->componentType;
        if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            return Fail("an accessor of indices is not of unsigned integers");
        out.resize(accessor->count);
        for (std::size_t i = 0; i < accessor->count; ++i) {
            const unsigned char* at = data + i * stride;
            if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                out[i] = *at;
            } else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                std::uint16_t v = 0;
                std::memcpy(&v, at, 2);
                out[i] = v;
            } else {
                std::memcpy(&out[i], at, 4);
            }
        }
        return true;
    }

private:
    bool Fail(const char* what) {
        why = std::string("is a broken glTF file: ") + what;
        return false;
    }

    const tinygltf::Accessor* Refuse(const char* what) {
        Fail(what);
        return nullptr;
    }

    // Finds the accessor, checks its type and its byte range, and leaves data and stride set for
    // the caller's reads. It returns null after writing why.
    const tinygltf::Accessor* Check(int index, int components) {
        if (index < 0 || std::size_t(index) >= model.accessors.size())
            return Refuse("it names an accessor it does not have");
        const tinygltf::Accessor& accessor = model.accessors[std::size_t(index)];
        if (accessor.sparse.isSparse)
            return Refuse("sparse accessors are not read");
        // A count of 1 to 3 picks SCALAR to VEC3, and any other count picks VEC4.
        const int wanted = components == 1   ? TINYGLTF_TYPE_SCALAR
                           : components == 2 ? TINYGLTF_TYPE_VEC2
                           : components == 3 ? TINYGLTF_TYPE_VEC3
                                             : TINYGLTF_TYPE_VEC4;
        if (accessor.type != wanted)
            return Refuse("an accessor has another number of components than its attribute");
        if (accessor.bufferView < 0 || std::size_t(accessor.bufferView) >= model.bufferViews.size())
            return Refuse("an accessor has no buffer view");
        const tinygltf::BufferView& view = model.bufferViews[std::size_t(accessor.bufferView)];
        if (view.buffer < 0 || std::size_t(view.buffer) >= model.buffers.size())
            return Refuse("a buffer view names a buffer it does not have");
        const std::vector<unsigned char>& buffer = model.buffers[std::size_t(view.buffer)].data;
        const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
        if (componentSize <= 0)
            return Refuse("an accessor has an unknown component type");
        const std::size_t elementSize = std::size_t(componentSize) * std::size_t(components);
        // A byteStride of 0 means tightly packed elements. A float VEC3 then has a stride of 12.
        stride = view.byteStride != 0 ? view.byteStride : elementSize;
        // Sizes come from the file: every sum below is checked against the
        // buffer before it could wrap.
        const std::size_t bufferSize = buffer.size();
        if (view.byteOffset > bufferSize || view.byteLength > bufferSize - view.byteOffset ||
            accessor.byteOffset > view.byteLength || stride < elementSize)
            return Refuse("a buffer view or accessor reaches past its buffer");
        const std::size_t room = view.byteLength - accessor.byteOffset;
        // The last element starts at (count - 1) * stride and needs elementSize bytes. Dividing
        // instead of multiplying cannot wrap. With room 36, elementSize 12 and stride 12, the
        // limit is (36 - 12) / 12 = 2, so count may be at most 3.
        if (accessor.count > 0 && (room < elementSize || (accessor.count - 1) > (room - elementSize) / stride))
            return Refuse("an accessor reaches past its buffer view");
        data = buffer.data() + view.byteOffset + accessor.byteOffset;
        return &accessor;
    }

    const tinygltf::Model& model;
    std::string& why;
    // Data and stride describe the most recent accessor that passed Check.
    const unsigned char* data = nullptr;
    std::size_t stride = 0;
};

// The triangles of one primitive as indices into its vertices.
bool TriangleIndices(const tinygltf::Primitive& primitive, std::size_t vertexCount, AccessorReader& reader,
                     std::vector<std::uint32_t>& triangles, std::string& why) {
    std::vector<std::uint32_t> indices;
    // A primitive without indices uses its vertices in order, 0 up to vertexCount - 1.
    if (primitive.indices >= 0) {
        if (!reader.Indices(primitive.indices, indices))
            return false;
    } else {
        indices.resize(vertexCount);
        for (std::size_t i = 0; i < vertexCount; ++i)
            indices[i] = static_cast<std::uint32_t>(i);
    }
    // Every index is bounded here, so DecodeGltf can index the attribute arrays without further
    // checks.
    for (std::uint32_t index : indices) {
        if (index >= vertexCount) {
            why = "is a broken glTF file: an index names a vertex the primitive does not have";
            return false;
        }
    }
    triangles.clear();
    // A negative mode counts as triangles.
    const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
    if (mode == TINYGLTF_MODE_TRIANGLES) {
        // A trailing partial triangle is dropped, so 7 indices give 6.
        triangles.assign(indices.begin(), indices.begin() + std::ptrdiff_t(indices.size() / 3 * 3));
    } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        for (std::size_t i = 2; i < indices.size(); ++i) {
            // Odd triangles swap their last two corners to keep one winding. Indices a b c d give
            // (a, b, c) and then (b, d, c).
            const bool odd = (i % 2) == 1;
            triangles.insert(triangles.end(),
                             {indices[i - 2], odd ? indices[i] : indices[i - 1], odd ? indices[i - 1] : indices[i]});
        }
    } else if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
        for (std::size_t i = 2; i < indices.size(); ++i)
            triangles.insert(triangles.end(), {indices[0], indices[i - 1], indices[i]});
    }
    // Points and lines give no triangles.
    return true;
}

// Returns -1 when the primitive lacks the attribute, which callers treat as absent.
int AttributeOf(const tinygltf::Primitive& primitive, const char* name) {
    auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
}

// Passed to the callbacks as their user pointer. why stays empty unless ReadNear refused a file.
struct FileAccess {
    const ReadNearFile* readNear;
    std::string why;  // of the last refusal
};

bool ReadNear(std::vector<unsigned char>* out, std::string* error, const std::string& uri, void* user) {
    auto* access = static_cast<FileAccess*>(user);
    std::string why;
    std::optional<std::string> bytes = (*access->readNear)(uri, why);
    if (!bytes) {
        // The refusal is kept in access as well as in error, so DecodeGltf can report which URI
        // failed instead of the loader's general error.
        access->why = "\"" + uri + "\", which " + why;
        if (error != nullptr)
            *error += access->why;
        return false;
    }
    out->assign(bytes->begin(), bytes->end());
    return true;
}

// Always true, so ReadNear alone decides whether a URI can be read. Expand keeps paths unchanged.
bool Exists(const std::string&, void*) { return true; }  // ReadNear decides
std::string Expand(const std::string& path, void*) { return path; }
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Images are not read: the mesh takes none of them.
bool NoImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;
}

std::optional<DecodedMesh> DecodeGltf(std::string_view bytes, bool binary, const ReadNearFile& readNear,
                                      std::size_t maxVertices, std::string& why) {
    // access must outlive the load, because the callbacks registered below reach it through a
    // pointer.
    FileAccess access{&readNear, {}};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({Exists, Expand, ReadNear, NoWrite, &access});
    loader.SetImageLoader(NoImage, nullptr);
    tinygltf::Model model;
    std::string error;
    std::string warning;
    // The loader takes the length as unsigned int.
    if (bytes.size() > 0xFFFFFFFFu) {
        why = "is too large";
        return std::nullopt;
    }
    // The base directory is empty, so buffer URIs reach ReadNear exactly as written.
    const bool loaded = binary ? loader.LoadBinaryFromMemory(&model, &error, &warning,
                                                             reinterpret_cast<const unsigned char*>(bytes.data()),
                                                             static_cast<unsigned int>(bytes.size()), "")
                               : loader.LoadASCIIFromString(&model, &error, &warning, bytes.data(),
                                                            static_cast<unsigned int>(bytes.size()), "");
    if (!loaded) {
        if (!access.why.empty()) {
            why = "names the buffer " + access.why;
        } else {
            while (!error.empty() && (error.back() == '\n' || error.back() == '\r'))
                error.pop_back();
            why = "is a broken glTF file" + (error.empty() ? std::string() : ": " + error);
        }
        return std::nullopt;
    }
    if (model.meshes.empty()) {
        why = "has no mesh";
        return std::nullopt;
    }
    AccessorReader reader(model, why);
    struct Part {
        std::vector<float> positions, texCoords, normals, tangents;
        std::vector<std::uint32_t> triangles;
    };
    std::vector<Part> parts;
    // Vertices from every primitive share one layout, so a primitive missing an attribute removes
    // it for all of them.
    int format = Position | TexCoord | Normal | Binormal;
    std::size_t count = 0;
    // Only the first mesh is read.
    for (const tinygltf::Primitive& primitive : model.meshes.front().primitives) {
        Part part;
        const int position = AttributeOf(primitive, "POSITION");
        if (position < 0)
            continue;  // nothing to place
        if (!reader.Floats(position, 3, part.positions))
            return std::nullopt;
        const std::size_t vertexCount = part.positions.size() / 3;
        // Each entry gives an attribute name, its component count and the vector it fills.
        const std::pair<const char*, std::pair<int, std::vector<float>*>> optional[] = {
            {"TEXCOORD_0", {2, &part.texCoords}}, {"NORMAL", {3, &part.normals}}, {"TANGENT", {4, &part.tangents}}};
        for (const auto& [name, wanted] : optional) {
            const int accessor = AttributeOf(primitive, name);
            if (accessor >= 0 && !reader.Floats(accessor, wanted.first, *wanted.second))
                return std::nullopt;
            // An attribute whose element count differs from the position count is cleared, and so
            // treated as absent.
            if (wanted.second->size() != vertexCount * std::size_t(wanted.first))
                wanted.second->clear();
        }
        if (part.texCoords.empty())
            format &= ~TexCoord;
        // Binormals are built from normals, so losing normals loses binormals as well.
        if (part.normals.empty())
            format &= ~(Normal | Binormal);
        if (part.tangents.empty())
            format &= ~Binormal;
        if (!TriangleIndices(primitive, vertexCount, reader, part.triangles, why))
            return std::nullopt;
        // The running total is checked after every primitive, so an oversized file stops before
        // more parts are read.
        count += part.triangles.size();
        if (!CountFits(count, maxVertices, why))
            return std::nullopt;
        parts.push_back(std::move(part));
    }
    if (count == 0) {
        why = "has no triangles in its first mesh";
        return std::nullopt;
    }
    DecodedMesh mesh{format, static_cast<int>(count), {}};
    mesh.vertices.reserve(count * std::size_t(FloatsOf(format)));
    for (const Part& part : parts) {
        for (std::uint32_t i : part.triangles) {
            // i was checked against this part's vertex count in TriangleIndices.
            const float* p = &part.positions[i * 3];
            mesh.vertices.insert(mesh.vertices.end(), p, p + 3);
            if (format & TexCoord)
                mesh.vertices.insert(mesh.vertices.end(), {part.texCoords[i * 2], 1.0f - part.texCoords[i * 2 + 1]});
            if (format & Normal) {
                const float* n = &part.normals[i * 3];
                mesh.vertices.insert(mesh.vertices.end(), n, n + 3);
            }
            if (format & Binormal) {
                const float* n = &part.normals[i * 3];
                const float* t = &part.tangents[i * 4];
                // Binormal is cross(normal, tangent.xyz) times the sign of tangent.w. Normal
                // (0,0,1) with tangent (1,0,0,1) gives (0,1,0), and with w = -1 it gives (0,-1,0).
                const float w = t[3] < 0.0f ? -1.0f : 1.0f;
                mesh.vertices.insert(mesh.vertices.end(),
                                     {(n[1] * t[2] - n[2] * t[1]) * w, (n[2] * t[0] - n[0] * t[2]) * w,
                                      (n[0] * t[1] - n[1] * t[0]) * w});
            }
        }
    }
    return mesh;
}

}  // namespace

bool IsMeshFileName(std::string_view name) {
    const std::string extension = Extension(name);
    return extension == "obj" || extension == "gltf" || extension == "glb";
}

// The extension decides the format, whatever the bytes hold. A std::exception thrown beneath,
// including bad_alloc, becomes a message in why.
std::optional<DecodedMesh> DecodeMesh(std::string_view bytes, std::string_view name, const ReadNearFile& readNear,
                                      std::size_t maxVertices, std::string& why) {
    const std::string extension = Extension(name);
    try {
        if (extension == "obj")
            return DecodeObj(bytes, maxVertices, why);
        if (extension == "gltf" || extension == "glb")
            return DecodeGltf(bytes, extension == "glb", readNear, maxVertices, why);
        why = "is not named as an OBJ, glTF or GLB file (\".obj\", \".gltf\", \".glb\")";
    } catch (const std::bad_alloc&) {
        why = "cannot be decoded (out of memory)";
    } catch (const std::exception& e) {
        why = std::string("cannot be decoded: ") + e.what();
    }
    return std::nullopt;
}
