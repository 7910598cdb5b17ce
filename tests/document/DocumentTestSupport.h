#pragma once
// Shared pieces of the loader tests: the engine on a hidden OpenGL window
// (started once per program), a probe node class that counts its live
// instances and carries a listed string value slot, and slot lookup by name.

#include "nodes/Node.h"
#include "nodes/ValueSlot.h"

#include <string>

// "Test Probe": NodeType 13 (no other class uses it), one listed string slot
// "Label" and one listed node slot "Items" (any node).
class TestProbe : public Node {
public:
    TestProbe();
    ~TestProbe() override;

    static int Live() { return live; }
    ValueSlot<NodeTypes::String>& Label() { return label; }
    Slot& Items() { return items; }

private:
    static int live;
    ValueSlot<NodeTypes::String> label;
    Slot items;
};

// The listed slot of this name, or null.
Slot* SlotNamed(Node& node, const std::string& name);

// Reads a GPU vertex buffer back through OpenGL (then resets the device's
// caches, which the read went around).
std::string ReadGpuBuffer(unsigned int buffer, int byteSize);
// Reads level 0 of an RGBA8 texture back as stored (B, G, R, A bytes).
std::string ReadGpuTextureBGRA8(unsigned int texture, int width, int height);
