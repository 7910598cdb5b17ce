// The render classes as the document loader meets them: by class name, with
// their slots in creation order.

#include "nodes/NodeRegistry.h"
#include "nodes/Slot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(RenderRegistryTest, EveryClassIsCreatedByNameWithItsSlots) {
    struct Case {
        const char* name;
        NodeType type;
        std::vector<std::string> slots;
    };
    const Case cases[] = {
        {"Static Mesh", NodeTypes::Mesh, {}},
        {"Pass", NodeTypes::Pass, {"Fragment shader", "Vertex shader"}},
        {"Material", NodeTypes::Material, {"Solid Pass"}},
        {"Drawable", NodeTypes::Drawable, {"Mesh", "Material", "Children", "Move", "Rotate", "Instances"}},
        {"Scene", NodeTypes::Scene, {"Drawables", "Camera"}},
        {"Camera",
         NodeTypes::Camera,
         {"Field of view", "Far Z", "Near Z", "Distance", "Target", "Orientation", "Shake", "ShakeTime", "ShakeSpeed"}},
    };
    for (const Case& c : cases) {
        NodeClass* factory = NodeRegistry::Get().Find(c.name);
        ASSERT_NE(factory, nullptr) << c.name;
        std::unique_ptr<Node> node(factory->Create());
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->GetType(), c.type) << c.name;
        std::vector<std::string> slots;
        for (const Slot* slot : node->GetSlots()) {
            slots.push_back(slot->GetNameText());
            EXPECT_EQ(node->GetSlotByName(slot->GetName()), slot) << c.name << ": " << slot->GetNameText();
        }
        EXPECT_EQ(slots, c.slots) << c.name;
        std::unique_ptr<Node> copy(factory->Clone(node.get()));
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(copy->GetType(), c.type) << c.name;
    }
}
