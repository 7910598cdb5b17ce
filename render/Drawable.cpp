/*
 * Registers the Drawable node and draws trees of drawables. Each drawable places itself by
 * composing Rotate and Move onto the inherited view, draws its mesh instanced with its material's
 * solid pass, and passes its placed block to its children. Render walks the tree with a shared
 * stack instead of recursion and marks each drawable on the path with rendering to catch cycles.
 * It charges a RenderBudget for child visits, draws and vertices. Once the budget is spent the
 * rest of the walk is dropped, with a single log while spent is false.
 */
#include "render/Drawable.h"

#include "drawing/Engine.h"
#include "drawing/VertexBuffer.h"
#include "nodes/CycleReport.h"
#include "nodes/NodeClass.h"
#include "render/RenderMessages.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct NodeClass_Drawable : NodeClassOf<Drawable> {
    NodeClass_Drawable()
        : NodeClassOf("Drawable", "draws its mesh with its material's pass, placed by Move and Rotate, as Instances "
                                  "instances in one draw, then its children") {}
};
NodeClass_Drawable nodeClassDrawable;

// Locations at 64 or above are enabled but cannot be recorded in the mask.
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
    if (event == ConnectionChanged || event == ValueChanged || event == RenderChanged)
        NotifyConsumers(RenderChanged, nullptr);
}

// Rotation and then translation are appended to the right of the parent's view. gTransformation is
// recomputed only when one of them is non-zero, so a zero placement returns the parent's block
// unchanged. For example, Move (0, 5, 0) gives gView = parent.gView × T(0, 5, 0).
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

// For example, 2.7 gives 2, 0.5 gives 0, and anything at or above MaxInstances gives MaxInstances.
int Drawable::InstanceCount(float value) {
    // Written so that NaN fails the first test.
    if (!(value >= 1.0f))
        return 0;
    if (value >= static_cast<float>(MaxInstances))
        return MaxInstances;
    return static_cast<int>(value);
}

struct Drawable::RenderStep {
    Drawable* drawable;
    GlobalUniformBlock local;  // what its children inherit
    // The index of the next connection in this drawable's Children slot.
    std::size_t nextChild;
};

namespace {

// Reused by every render, so a frame allocates nothing once the deepest
// hierarchy has been drawn. One render at a time: Render is not re-entered.
std::vector<Drawable::RenderStep>& RenderStack() {
    static std::vector<Drawable::RenderStep> steps = [] {
        std::vector<Drawable::RenderStep> reserved;
        reserved.reserve(64);  // the depth of any ordinary hierarchy
        return reserved;
    }();
    return steps;
}

}  // namespace

void Drawable::Render(const GlobalUniformBlock& block, PrimitiveType primitive, RenderBudget* budget) {
    // A drawable already on the walk returns at once.
    if (rendering)
        return;
    RenderBudget own;
    // Without a caller's budget, a fresh one covers this call alone.
    RenderBudget& left = budget != nullptr ? *budget : own;
    std::vector<RenderStep>& stack = RenderStack();
    // This call's steps start at base, and the loop ends once the stack is popped back to it.
    const std::size_t base = stack.size();
    rendering = true;
    stack.push_back({this, Place(block), 0});
    // Children always draw triangles: the primitive given applies here only.
    if (!DrawOwn(stack.back().local, primitive, left)) {
        stack.pop_back();
        rendering = false;
        return;
    }
    while (stack.size() > base) {
        // Visits count entered children, not the root. Every remaining step's flag is cleared, or
        // those drawables would skip themselves at the next Render.
        if (left.spent || left.visits <= 0) {
            // Nothing more will draw this frame: leave without walking the rest.
            if (!left.spent)
                Log(RenderMessages::DrawableBudgetSpent, DescribeNode(*this).c_str(), RenderBudget::FrameVisits);
            left.spent = true;
            for (std::size_t i = base; i < stack.size(); ++i)
                stack[i].drawable->rendering = false;
            stack.resize(base);
            break;
        }
        RenderStep& step = stack.back();
        const auto& list = step.drawable->children.GetConnections();
        // All children are done, so clear the flag and resume the parent's next child.
        if (step.nextChild >= list.size()) {
            step.drawable->rendering = false;
            stack.pop_back();
            continue;
        }
        Drawable* child = step.drawable->children.GetSourceAt(step.nextChild++);
        if (child == nullptr)
            continue;
        // The child is already on the path, so the connection is reported and skipped, which keeps
        // the walk finite. For example, stack A, B, C with child A reports A, B, C, A.
        if (child->rendering) {
            std::vector<Node*> path;
            for (std::size_t i = base; i < stack.size(); ++i)
                path.push_back(stack[i].drawable);
            // Only the drawables from the child on make the cycle.
            path.erase(path.begin(), std::find(path.begin(), path.end(), child));
            path.push_back(child);
            ReportCycle(RenderMessages::CycleInDrawables, path);
            continue;
        }
        --left.visits;
        // The child is placed from its parent's placed block, so transforms accumulate down the
        // tree.
        const GlobalUniformBlock local = child->Place(step.local);
        child->rendering = true;
        stack.push_back({child, local, 0});
        if (!child->DrawOwn(local, PrimitiveTriangles, left)) {
            child->rendering = false;
            stack.pop_back();
        }
    }
}

bool Drawable::DrawOwn(const GlobalUniformBlock& local, PrimitiveType primitive, RenderBudget& budget) {
    MeshNode* meshNode = mesh.GetSource();
    Material* materialNode = material.GetSource();
    // Without a mesh or a material nothing draws here, but the children still do.
    if (meshNode == nullptr || materialNode == nullptr)
        return true;
    VertexBuffer* buffer = meshNode->GetVertexBuffer();
    Pass* pass = materialNode->GetSolidPass();
    if (pass == nullptr)
        return false;
    pass->Evaluate();
    // An invalid pass or a missing buffer draws nothing yet keeps the walk going.
    if (pass->IsValid() && buffer != nullptr)
        Draw(*pass, *buffer, local, primitive, budget);
    return true;
}

// Trims the instance count to the vertices left and charges one draw. For example, with 1000
// vertices left, 300 per instance and 5 wanted, 3 instances are drawn and 100 vertices remain. A
// zero count or an empty buffer returns wanted without charging anything.
int Drawable::BudgetedInstances(int wanted, int vertexCount, RenderBudget& budget) {
    if (wanted <= 0 || vertexCount <= 0)
        return wanted;
    if (budget.draws <= 0 || budget.vertices < vertexCount) {
        if (!budget.spent)
            Log(RenderMessages::VertexBudgetSpent, DescribeNode(*this).c_str(),
                static_cast<long long>(RenderBudget::FrameVertices), RenderBudget::FrameDraws);
        budget.spent = true;
        return 0;
    }
    const std::int64_t fits = budget.vertices / vertexCount;
    const int drawn = fits < wanted ? static_cast<int>(fits) : wanted;
    budget.vertices -= std::int64_t{drawn} * vertexCount;
    --budget.draws;
    return drawn;
}

void Drawable::Draw(Pass& pass, const VertexBuffer& buffer, const GlobalUniformBlock& local, PrimitiveType primitive,
                    RenderBudget& budget) {
    const VertexFormat* format = buffer.Format();
    if (Device == nullptr || format == nullptr || buffer.GpuBuffer() == 0)
        return;
    const float wanted = Read(instances, 1.0f);
    const int asked = InstanceCount(wanted);
    const int count = BudgetedInstances(asked, buffer.VertexCount(), budget);
    if (asked > 0 && count == 0)
        return;  // the budget is spent
    // Logged at most once per drawable: when the budget trimmed the count, or when Instances asked
    // for at least one whole instance beyond the MaxInstances clamp.
    if (!cutReported && (count < asked || wanted >= static_cast<float>(MaxInstances) + 1.0f)) {
        cutReported = true;
        Log(RenderMessages::InstancesCut, DescribeNode(*this).c_str(), static_cast<double>(wanted), count);
    }
    pass.Apply(local);
    Device->BindVertexBuffer(buffer.GpuBuffer());
    std::uint64_t used = 0;
    // Unknown attribute ids and attributes the format lacks are skipped and left out of the mask.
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
    Device->DrawInstanced(buffer.VertexCount(), primitive, count);
}
