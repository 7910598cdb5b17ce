/*
 * Registers the "Floats To Vec3" class and builds a vec3 from three float value slots. Operate
 * reads each slot's source value, and GetValue pulls an evaluation before returning the stored
 * result.
 */
#include "nodes/FloatsToVec3Node.h"

#include "nodes/NodeClass.h"

namespace {

struct NodeClass_FloatsToVec3Node : NodeClassOf<FloatsToVec3Node> {
    NodeClass_FloatsToVec3Node() : NodeClassOf("Floats To Vec3", "a vec3 made of three floats") {}
};
NodeClass_FloatsToVec3Node nodeClassFloatsToVec3Node;

// A value slot's source is a float value node in use; reads 0 otherwise.
float Read(const ValueSlot<NodeTypes::Float>& slot) {
    // A missing float value node reads as 0, so X=2, no Y and Z=5 give (2, 0, 5).
    ValueNode<NodeTypes::Float>* source = slot.GetValueNode();
    return source != nullptr ? source->GetValue() : 0.0f;
}

}  // namespace

// A function-local static makes one name object for every node; slots are keyed by that object's
// identity.
const SlotName& FloatsToVec3Node::NameX() {
    static const SlotName name = MakeSlotName("X");
    return name;
}
const SlotName& FloatsToVec3Node::NameY() {
    static const SlotName name = MakeSlotName("Y");
    return name;
}
const SlotName& FloatsToVec3Node::NameZ() {
    static const SlotName name = MakeSlotName("Z");
    return name;
}

FloatsToVec3Node::FloatsToVec3Node() : x(this, NameX()), y(this, NameY()), z(this, NameZ()) {}

void FloatsToVec3Node::Operate() {
    const float vz = Read(z);
    const float vy = Read(y);
    const float vx = Read(x);
    value = vec3(vx, vy, vz);
}

const vec3& FloatsToVec3Node::GetValue() {
    // Evaluate returns at once when up to date, so repeated reads run Operate once per change.
    Evaluate();
    return value;
}
