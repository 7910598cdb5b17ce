// Every node class as the document loader meets it: found by its display name
// and by its C++ class, making a node of its type with its slots in creation
// order, and cloning one.

#include "nodes/Document.h"
#include "nodes/FloatsToVec3Node.h"
#include "nodes/Graph.h"
#include "nodes/NodeRegistry.h"
#include "nodes/Slot.h"
#include "nodes/TimeNode.h"
#include "nodes/ValueNode.h"
#include "render/Camera.h"
#include "render/Drawable.h"
#include "render/Material.h"
#include "render/MeshNode.h"
#include "render/Pass.h"
#include "render/SceneNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// Each case is looked up by name, checked against its class, then created and cloned; the fresh
// node must be complete, not yet up to date, unnamed and at the origin.
TEST(NodeRegistry, EveryClassIsCreatedByNameWithItsSlots) {
    // slots lists the slot display names in the order GetSlots returns them; an empty list means
    // the node has no slots.
    struct Case {
        const char* name;
        NodeType type;
        const std::type_info& nodeClass;
        std::vector<std::string> slots;
    };
    const Case cases[] = {
        {"Float", NodeTypes::Float, typeid(StaticValueNode<NodeTypes::Float>), {}},
        {"Vec3", NodeTypes::Vec3, typeid(StaticValueNode<NodeTypes::Vec3>), {}},
        {"Vec4", NodeTypes::Vec4, typeid(StaticValueNode<NodeTypes::Vec4>), {}},
        {"Matrix4", NodeTypes::Mat4, typeid(StaticValueNode<NodeTypes::Mat4>), {}},
        {"String", NodeTypes::String, typeid(StaticValueNode<NodeTypes::String>), {}},
        {"Texture", NodeTypes::Texture, typeid(StaticValueNode<NodeTypes::Texture>), {}},
        {"Time", NodeTypes::Float, typeid(TimeNode), {}},
        {"Floats To Vec3", NodeTypes::Vec3, typeid(FloatsToVec3Node), {"X", "Y", "Z"}},
        {"Document", NodeTypes::Document, typeid(Document), {"graphs"}},
        {"Graph", NodeTypes::Graph, typeid(Graph), {"nodes"}},
        {"Static Mesh", NodeTypes::Mesh, typeid(StaticMeshNode), {}},
        {"Pass", NodeTypes::Pass, typeid(Pass), {"Fragment shader", "Vertex shader"}},
        {"Material", NodeTypes::Material, typeid(Material), {"Solid Pass"}},
        {"Drawable",
         NodeTypes::Drawable,
         typeid(Drawable),
         {"Mesh", "Material", "Children", "Move", "Rotate", "Instances"}},
        {"Scene", NodeTypes::Scene, typeid(SceneNode), {"Drawables", "Camera"}},
        {"Camera",
         NodeTypes::Camera,
         typeid(Camera),
         {"Field of view", "Far Z", "Near Z", "Distance", "Target", "Orientation", "Shake", "ShakeTime", "ShakeSpeed"}},
    };
    for (const Case& c : cases) {
        // Every failure inside the loop is labelled with the case's name, since all cases share
        // these assertions.
        SCOPED_TRACE(c.name);
        NodeClass* factory = NodeRegistry::Get().Find(c.name);
        ASSERT_NE(factory, nullptr);
        EXPECT_EQ(factory->GetName(), c.name);
        // The lookup by C++ class must lead back to the very same factory object that the lookup
        // by name found.
        EXPECT_EQ(NodeRegistry::Get().FindByClass(c.nodeClass), factory);
        std::unique_ptr<Node> node(factory->Create());
        ASSERT_NE(node, nullptr);
        // typeid on the dereferenced node gives its dynamic class, so a factory that builds a
        // different subclass fails here.
        EXPECT_EQ(typeid(*node), c.nodeClass);
        EXPECT_EQ(node->GetType(), c.type);
        std::vector<std::string> slots;
        for (const Slot* slot : node->GetSlots()) {
            slots.push_back(slot->GetNameText());
            // Looking each slot up by its own name must give back that same slot; with duplicate
            // names, the later slot would fail this check.
            EXPECT_EQ(node->GetSlotByName(slot->GetName()), slot) << slot->GetNameText();
        }
        // This is a vector comparison, so both the slot order and the slot count must match the
        // case exactly.
        EXPECT_EQ(slots, c.slots);
        EXPECT_TRUE(node->IsComplete());
        EXPECT_FALSE(node->IsUpToDate());
        EXPECT_EQ(node->GetName(), "");
        EXPECT_EQ(node->GetPosition(), vec2(0, 0));
        // Only the clone's existence and class are checked; its slots and values are not compared.
        std::unique_ptr<Node> copy(factory->Clone(node.get()));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), c.nodeClass);
    }
}
