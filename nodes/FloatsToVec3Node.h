#pragma once
// FloatsToVec3Node ("Floats To Vec3"): a vec3 assembled from three float
// inputs, the value slots "X", "Y" and "Z". GetValue() evaluates first, so a
// value shared by several readers is computed once per change.
//
// Shape:
//   FloatsToVec3Node();                       // slots X, Y, Z at 0.0, value (0, 0, 0)
//   ValueSlot<0>& GetX(), GetY(), GetZ();
//   static const SlotName& NameX(), NameY(), NameZ();  // shared name objects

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

    static const SlotName& NameX();
    static const SlotName& NameY();
    static const SlotName& NameZ();

private:
    ValueSlot<NodeTypes::Float> x;
    ValueSlot<NodeTypes::Float> y;
    ValueSlot<NodeTypes::Float> z;
    vec3 value{0.0f, 0.0f, 0.0f};
};
