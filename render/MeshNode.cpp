#include "render/MeshNode.h"

#include "drawing/Engine.h"
#include "drawing/ResourceManager.h"
#include "drawing/VertexBuffer.h"
#include "drawing/VertexFormat.h"
#include "nodes/NodeClass.h"
#include "render/RenderMessages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

constexpr std::int64_t MaxBytes = std::numeric_limits<int>::max();  // sizes are held in int

// A mesh's buffer holds the vertices its numbers give: a larger declared
// count is cut (the check warns), the last vertex filled up with zeros.
struct NodeClass_StaticMeshNode : NodeClassOf<StaticMeshNode> {
    NodeClass_StaticMeshNode() : NodeClassOf("Static Mesh") {}

    std::span<const DocumentField> Fields() const override {
        static constexpr std::array<DocumentField, 3> fields{{
            {"format", FieldType::Integer, true, "attribute mask 0 to 15",
             "the vertex layout: bit 0 position, 1 normal, 2 texture coordinates, 3 colour"},
            {"vertexcount", FieldType::Integer, true, "0 or more vertices", "how many vertices the mesh has"},
            {"vertices", FieldType::Numbers, true, "at most vertexcount x the format's floats",
             "the vertex data, vertex after vertex in the format's attribute order"},
        }};
        return fields;
    }

    bool MissesResources() const override { return Resources == nullptr; }

    bool CheckFields(const FieldValues& values, std::unique_ptr<FieldData>&) const override {
        static constexpr FieldMessage fieldMessage = RenderMessages::MeshFieldNotOfType;
        if (!values.CheckTypes(&fieldMessage))
            return false;
        const std::int32_t id = values.Id();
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

    bool ReadFields(Node& node, const FieldValues& values, std::unique_ptr<FieldData>&, KeptResources&) const override {
        const VertexFormat* format = Resources->GetVertexFormat(values.Integer("format"));
        const std::size_t numbers = values.Count("vertices");
        const int count = StaticMeshNode::VertexCountOf(values.Integer("vertexcount"), numbers, format->Stride());
        // Made before the buffer exists, so running out of memory leaves
        // nothing behind; only what the numbers do not fill is cleared.
        const std::size_t size = static_cast<std::size_t>(count) * static_cast<std::size_t>(format->Stride()) / 4;
        std::unique_ptr<float[]> data(new float[size]);
        const std::size_t given = std::min(numbers, size);
        values.Numbers("vertices", data.get(), given);
        std::fill(data.get() + given, data.get() + size, 0.0f);
        VertexBuffer* buffer = Resources->CreateVertexBuffer();
        buffer->SetFormat(format, count);
        buffer->Upload(data.get());
        static_cast<StaticMeshNode&>(node).SetVertexBuffer(buffer);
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
