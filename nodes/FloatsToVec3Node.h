#pragma once
// FloatsToVec3Node ("Floats To Vec3"): a vec3 assembled from three float
// inputs, the value slots "X", "Y" and "Z". GetValue() evaluates first, so a
// value shared by several readers is computed once per change.

#include "nodes/ValueNode.h"
#include "nodes/ValueSlot.h"

class FloatsToVec3Node : public ValueNode<NodeTypes::Vec3> {
public:
    FloatsToVec3Node();

    void Operate() override;
    const vec3& GetValue() override;

    ValueSlot<NodeTypes::Float>& GetX() { return x; }
    ValueSlot<NodeTypes::Float>& GetY() { return y; }
    ValueSlot<NodeTypes::Float>& GetZ() { return z; }

    // Shared by every node of the class.
    static const SlotName& NameX();
    static const SlotName& NameY();
    static const SlotName& NameZ();

private:
    ValueSlot<NodeTypes::Float> x;
    ValueSlot<NodeTypes::Float> y;
    ValueSlot<NodeTypes::Float> z;
    vec3 value{0.0f, 0.0f, 0.0f};
};
