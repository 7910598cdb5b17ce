#include "render/MeshNode.h"

#include "assets/MeshFile.h"
#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "drawing/VertexBuffer.h"
#include "drawing/VertexFormat.h"
#include "nodes/NodeClass.h"
#include "render/Drawable.h"
#include "render/RenderMessages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

constexpr std::int64_t MaxBytes = std::numeric_limits<int>::max();  // sizes are held in int

// The vertices of a mesh file, decoded while checking; none when the file
// could not be used (the node then holds no buffer).
struct FileVertices : NodeClass::FieldData {
    std::optional<DecodedMesh> mesh;
};

// A mesh's buffer holds the vertices its numbers give: a larger declared
// count is cut (the check warns), the last vertex filled up with zeros.
struct NodeClass_StaticMeshNode : NodeClassOf<StaticMeshNode> {
    NodeClass_StaticMeshNode()
        : NodeClassOf("Static Mesh", "vertices written out in the document, or read from a mesh file") {}

    // The vertices are inline ("format", "vertexcount", "vertices") or in a
    // mesh file ("file"): a node checks the form it uses, its fields
    // required.
    static constexpr std::array<DocumentField, 3> InlineFields{{
        {"format", FieldType::Integer, true, "attribute mask 0 to 15; required unless \"file\"",
         "the vertex layout: bit 0 position, 1 texture coordinates, 2 normal, 3 binormal"},
        {"vertexcount", FieldType::Integer, true, "0 or more vertices; required unless \"file\"",
         "how many vertices the mesh has"},
        {"vertices", FieldType::Numbers, true, "at most vertexcount x the format's floats; required unless \"file\"",
         "the vertex data, vertex after vertex in the format's attribute order"},
    }};
    static constexpr DocumentField File{
        "file", FieldType::String, true, "an OBJ, glTF or GLB file's path relative to the document's folder, inside it",
        "the vertices from a mesh file, read when the document loads: triangles with the positions, texture "
        "coordinates, normals and binormals (from tangents) it has; a glTF file's first mesh"};

    std::span<const DocumentField> Fields() const override {
        static constexpr std::array<DocumentField, 4> fields = [] {
            std::array<DocumentField, 4> all{};
            for (std::size_t i = 0; i < InlineFields.size(); ++i)
                all[i] = InlineFields[i];
            all[3] = File;
            all.back().required = false;  // the inline form is the one a node without the file uses
            return all;
        }();
        return fields;
    }

    bool MissesResources() const override { return Resources == nullptr; }

    bool CheckFields(const FieldValues& values, std::unique_ptr<FieldData>& data) const override {
        static constexpr FieldMessage fieldMessage = RenderMessages::MeshFieldNotOfType;
        const std::int32_t id = values.Id();
        if (values.Has("file"))
            return CheckFile(values, data);
        if (!values.CheckTypesOf(InlineFields, &fieldMessage))
            return false;
        const int format = values.Integer("format");
        const int count = values.Integer("vertexcount");
        const std::size_t numbers = values.Count("vertices");
        if ((format & ~KnownAttributeMask) != 0) {
            Log(RenderMessages::MeshFormatBits, id, format);
            return false;
        }
        if (count < 0) {
            Log(RenderMessages::NegativeVertexCount, id, count);
            return false;
        }
        const int stride = VertexFormat(format).Stride();
        const std::int64_t size = std::int64_t{count} * stride;
        if (size > MaxBytes) {
            Log(RenderMessages::MeshTooLarge, id, count, stride);
            return false;
        }
        if (static_cast<std::int64_t>(numbers) > size / 4) {
            Log(RenderMessages::TooManyVertexNumbers, id, numbers, static_cast<long long>(size / 4));
            return false;
        }
        if (static_cast<std::int64_t>(numbers) < size / 4)
            Log(RenderMessages::FewerVertexNumbers, id, count, static_cast<long long>(size / 4), numbers,
                StaticMeshNode::VertexCountOf(count, numbers, stride));
        return true;
    }

    // A mesh file instead of the numbers: read and decoded now, its vertices
    // within what a frame may draw. A file that cannot be used is reported
    // and leaves the node without a buffer; the document loads on.
    static bool CheckFile(const FieldValues& values, std::unique_ptr<FieldData>& data) {
        for (const DocumentField& field : InlineFields) {
            if (values.Has(field.key)) {
                Log(RenderMessages::MeshFileOrVertices, values.Id());
                return false;
            }
        }
        static constexpr FieldMessage fieldMessage = RenderMessages::MeshFieldNotOfType;
        if (!values.CheckTypesOf({&File, 1}, &fieldMessage))
            return false;
        auto vertices = std::make_unique<FileVertices>();
        if (std::optional<ReferencedFile> file = values.ReadReference("file")) {
            std::string why;
            const std::string& path = file->path;
            auto readNear = [&values, &path](const std::string& uri, std::string& nearWhy) {
                return values.ReadNearReference(uri, path, nearWhy);
            };
            vertices->mesh =
                DecodeMesh(file->bytes, path, readNear, static_cast<std::size_t>(RenderBudget::FrameVertices), why);
            if (!vertices->mesh)
                values.RefuseReference("file", path, why);
        }
        data = std::move(vertices);
        return true;
    }

    static void Fill(StaticMeshNode& node, int formatMask, int count, const float* numbers) {
        const VertexFormat* format = Resources->GetVertexFormat(formatMask);
        VertexBuffer* buffer = Resources->CreateVertexBuffer();
        buffer->SetFormat(format, count);
        buffer->Upload(numbers);
        node.SetVertexBuffer(buffer);
    }

    bool ReadFields(Node& node, const FieldValues& values, std::unique_ptr<FieldData>& data,
                    KeptResources&) const override {
        if (values.Has("file")) {
            const std::optional<DecodedMesh>& mesh = static_cast<FileVertices&>(*data).mesh;
            if (mesh)
                Fill(static_cast<StaticMeshNode&>(node), mesh->format, mesh->vertexCount, mesh->vertices.data());
            return true;
        }
        const VertexFormat* format = Resources->GetVertexFormat(values.Integer("format"));
        const std::size_t given = values.Count("vertices");
        const int count = StaticMeshNode::VertexCountOf(values.Integer("vertexcount"), given, format->Stride());
        // Made before the buffer exists, so running out of memory leaves
        // nothing behind; only what the numbers do not fill is cleared.
        const std::size_t size = static_cast<std::size_t>(count) * static_cast<std::size_t>(format->Stride()) / 4;
        std::unique_ptr<float[]> numbers(new float[size]);
        const std::size_t filled = std::min(given, size);
        values.Numbers("vertices", numbers.get(), filled);
        std::fill(numbers.get() + filled, numbers.get() + size, 0.0f);
        Fill(static_cast<StaticMeshNode&>(node), values.Integer("format"), count, numbers.get());
        return true;
    }
};
NodeClass_StaticMeshNode nodeClassStaticMeshNode;

// After shutdown there is no manager left to give the record back to.
void GiveBack(VertexBuffer* buffer) {
    if (buffer != nullptr && Resources != nullptr)
        Resources->DeleteVertexBuffer(buffer);
}

}  // namespace

StaticMeshNode::~StaticMeshNode() { GiveBack(vertexBuffer); }

void StaticMeshNode::SetVertexBuffer(VertexBuffer* buffer) {
    if (buffer != vertexBuffer)
        GiveBack(vertexBuffer);
    vertexBuffer = buffer;
    NotifyConsumers(ValueChanged, nullptr);
}

int StaticMeshNode::VertexCountOf(int declared, std::size_t numbers, int stride) {
    const std::size_t perVertex = static_cast<std::size_t>(stride) / 4;
    if (perVertex == 0)
        return declared;
    const std::size_t given = (numbers + perVertex - 1) / perVertex;
    return given < static_cast<std::size_t>(declared) ? static_cast<int>(given) : declared;
}
