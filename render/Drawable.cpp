#include "render/Drawable.h"

#include "drawing/Engine.h"
#include "drawing/VertexBuffer.h"
#include "nodes/NodeClass.h"

#include <cstdint>

namespace {

struct NodeClass_Drawable : NodeClassOf<Drawable> {
    NodeClass_Drawable() : NodeClassOf("Drawable") {}
};
NodeClass_Drawable nodeClassDrawable;

constexpr int TrackedAttributeLocations = 64;  // bits of DisableUnusedVertexAttributes' mask

template <NodeType N>
ValueType<N> Read(const ValueSlot<N>& slot, const ValueType<N>& fallback) {
    ValueNode<N>* source = slot.GetValueNode();
    return source != nullptr ? source->GetValue() : fallback;
}

// -0 counts as zero, NaN does not.
bool IsZero(const vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

#define VYN_SLOT_NAME(Function, Text)                                                                                  \
    const SlotName& Drawable::Function() {                                                                             \
        static const SlotName name = MakeSlotName(Text);                                                               \
        return name;                                                                                                   \
    }
VYN_SLOT_NAME(NameMesh, "Mesh")
VYN_SLOT_NAME(NameMaterial, "Material")
VYN_SLOT_NAME(NameChildren, "Children")
VYN_SLOT_NAME(NameMove, "Move")
VYN_SLOT_NAME(NameRotate, "Rotate")
VYN_SLOT_NAME(NameInstances, "Instances")
#undef VYN_SLOT_NAME

Drawable::Drawable()
    : Node(NodeTypes::Drawable), mesh(this, NameMesh(), false, true, true),
      material(this, NameMaterial(), false, true, true), children(this, NameChildren(), true, true, true),
      move(this, NameMove()), rotate(this, NameRotate()), instances(this, NameInstances()) {
    instances.GetDefault().SetValue(1.0f);
}

void Drawable::OnSlotEvent(NodeEvent event, Slot*, Node*) {
    if (event != ConnectionChanged && event != ValueChanged && event != RenderChanged)
        return;
    // A cycle through "Children" brings the event back while it is passed on.
    if (notifying)
        return;
    notifying = true;
    NotifyConsumers(RenderChanged, nullptr);
    notifying = false;
}

GlobalUniformBlock Drawable::Place(const GlobalUniformBlock& parent, const vec3& r, const vec3& m) {
    GlobalUniformBlock local = parent;
    bool placed = false;
    if (!IsZero(r)) {
        local.gView = Multiply(local.gView, RotationFromQuaternion(QuaternionFromEuler(r.x, r.y, r.z)));
        placed = true;
    }
    if (!IsZero(m)) {
        local.gView = Multiply(local.gView, Translation(m));
        placed = true;
    }
    if (placed)
        local.gTransformation = Multiply(local.gProjection, local.gView);
    return local;
}

GlobalUniformBlock Drawable::Place(const GlobalUniformBlock& parent) {
    const vec3 zero(0.0f, 0.0f, 0.0f);
    const vec3 r = Read(rotate, zero);
    const vec3 m = Read(move, zero);
    return Place(parent, r, m);
}

int Drawable::InstanceCount(float value) {
    // Written so that NaN fails the first test.
    if (!(value >= 1.0f))
        return 0;
    if (value >= static_cast<float>(MaxInstances))
        return MaxInstances;
    return static_cast<int>(value);
}

void Drawable::Render(const GlobalUniformBlock& block, PrimitiveType primitive) {
    if (rendering)
        return;
    rendering = true;
    const GlobalUniformBlock local = Place(block);
    MeshNode* meshNode = mesh.GetSource();
    Material* materialNode = material.GetSource();
    if (meshNode != nullptr && materialNode != nullptr) {
        VertexBuffer* buffer = meshNode->GetVertexBuffer();
        Pass* pass = materialNode->GetSolidPass();
        if (pass == nullptr) {
            rendering = false;
            return;
        }
        pass->Evaluate();
        if (pass->IsValid() && buffer != nullptr)
            Draw(*pass, *buffer, local, primitive);
    }
    for (std::size_t i = 0; i < children.GetConnections().size(); ++i)
        if (Drawable* child = children.GetSourceAt(i))
            child->Render(local, PrimitiveTriangles);
    rendering = false;
}

void Drawable::Draw(Pass& pass, const VertexBuffer& buffer, const GlobalUniformBlock& local, PrimitiveType primitive) {
    const VertexFormat* format = buffer.Format();
    if (Device == nullptr || format == nullptr || buffer.GpuBuffer() == 0)
        return;
    pass.Apply(local);
    Device->BindVertexBuffer(buffer.GpuBuffer());
    std::uint64_t used = 0;
    for (const AttributeInfo& attribute : pass.GetAttributes()) {
        if (attribute.attribute < 0 || attribute.attribute >= VertexAttributeCount)
            continue;
        const VertexElement* element = format->ByAttribute(attribute.attribute);
        if (element == nullptr)
            continue;
        Device->EnableVertexAttribute(attribute.location, AttributeValueType(attribute.attribute), element->byteOffset,
                                      format->Stride());
        if (attribute.location >= 0 && attribute.location < TrackedAttributeLocations)
            used |= std::uint64_t{1} << attribute.location;
    }
    Device->DisableUnusedVertexAttributes(used);
    Device->DrawInstanced(buffer.VertexCount(), primitive, InstanceCount(Read(instances, 1.0f)));
}
