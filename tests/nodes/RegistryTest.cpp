/*
 * Tests NodeRegistry, which maps class names to NodeClass factories that create and clone nodes.
 * Create and Clone below look up a factory by exact name; Create gives null for an unknown name,
 * while Clone expects the name to be registered. The tests cover lookup, slot names shared across
 * one class, how long a registration lasts, default values of static value nodes, notification on
 * SetValue, texture ownership and what a clone carries over.
 */
#include "AllocationCounter.h"
#include "NodeProbe.h"

#include "base/TimeListeners.h"
#include "nodes/Document.h"
#include "nodes/FloatsToVec3Node.h"
#include "nodes/Graph.h"
#include "nodes/NodeRegistry.h"
#include "nodes/TimeNode.h"
#include "nodes/ValueNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

// Gives null instead of calling through a missing factory when the name is not registered.
std::unique_ptr<Node> Create(const char* name) {
    NodeClass* factory = NodeRegistry::Get().Find(name);
    return std::unique_ptr<Node>(factory != nullptr ? factory->Create() : nullptr);
}

std::unique_ptr<Node> Clone(const char* name, const Node* source) {
    return std::unique_ptr<Node>(NodeRegistry::Get().Find(name)->Clone(source));
}

// Matching is exact in case and spacing: "Floats to Vec3" fails because the class is registered as
// "Floats To Vec3".
TEST(NodeRegistry, FindIsExactAndHasNoVec2Class) {
    for (const char* name : {"float", "FLOAT", "Float ", "Vec2", "vec2", "", "Floats to Vec3"})
        EXPECT_EQ(NodeRegistry::Get().Find(name), nullptr) << name;
}

// Two nodes of one class hold the same SlotName object, compared by address through get(), and
// GetSlotByName finds a slot by that object; a Graph's first slot uses Graph::NameNodes.
TEST(NodeRegistry, NodesOfOneClassShareTheirSlotNameObjects) {
    auto first = Create("Floats To Vec3");
    auto second = Create("Floats To Vec3");
    ASSERT_EQ(first->GetSlots().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const SlotName name = first->GetSlots()[i]->GetName();
        EXPECT_EQ(name.get(), second->GetSlots()[i]->GetName().get());
        EXPECT_EQ(first->GetSlotByName(name), first->GetSlots()[i]);
    }
    EXPECT_EQ(Create("Graph")->GetSlots()[0]->GetName().get(), Graph::NameNodes().get());
}

// Two factories register one name for one node type, to test which registration wins.
struct ProbeClassA : NodeClassOf<ProbeNode> {
    ProbeClassA() : NodeClassOf("Probe Test Class") {}
};
struct ProbeClassB : NodeClassOf<ProbeNode> {
    ProbeClassB() : NodeClassOf("Probe Test Class") {}
};

// The later factory wins lookup by name and by type; destroying it removes the entry instead of
// restoring the first, so the name gives null while first still lives. After both are gone, type
// lookup gives null and the built-in Float class is still found.
TEST(NodeRegistry, LaterFactoryReplacesAndADestroyedFactoryLeavesNoDanglingEntry) {
    {
        ProbeClassA first;
        {
            ProbeClassB second;
            EXPECT_EQ(NodeRegistry::Get().Find("Probe Test Class"), &second);
            EXPECT_EQ(NodeRegistry::Get().FindByClass(typeid(ProbeNode)), &second);
            std::unique_ptr<Node> made(second.Create());
            EXPECT_EQ(typeid(*made), typeid(ProbeNode));
        }
        EXPECT_EQ(NodeRegistry::Get().Find("Probe Test Class"), nullptr);
    }
    EXPECT_EQ(NodeRegistry::Get().FindByClass(typeid(ProbeNode)), nullptr);
    EXPECT_NE(NodeRegistry::Get().Find("Float"), nullptr);
}

TEST(StaticValueNodes, CreatedNodesHoldTheirDefaults) {
    auto f = Create("Float");
    EXPECT_EQ(static_cast<StaticValueNode<0>&>(*f).GetValue(), 0.0f);
    EXPECT_EQ(static_cast<StaticValueNode<2>&>(*Create("Vec3")).GetValue(), vec3(0, 0, 0));
    EXPECT_EQ(static_cast<StaticValueNode<3>&>(*Create("Vec4")).GetValue(), vec4(0, 0, 0, 0));
    EXPECT_EQ(static_cast<StaticValueNode<6>&>(*Create("String")).GetValue(), "");
    EXPECT_EQ(static_cast<StaticValueNode<7>&>(*Create("Texture")).GetValue(), nullptr);
    // Entries 0, 5, 10 and 15 are the diagonal of the 4x4 matrix held in 16 values, so the default
    // is the identity.
    const mat4 m = static_cast<StaticValueNode<5>&>(*Create("Matrix4")).GetValue();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
}

// A static value node has no sources to pull; SetValue tells its consumers but leaves its own flag
// up to date.
TEST(StaticValueNodes, EvaluateOperatesNothingAndLeavesTheNodeUpToDate) {
    auto f = Create("Float");
    f->Evaluate();
    EXPECT_TRUE(f->IsUpToDate());
    EXPECT_EQ(static_cast<StaticValueNode<0>&>(*f).GetValue(), 0.0f);
    static_cast<StaticValueNode<0>&>(*f).SetValue(3.0f);
    EXPECT_TRUE(f->IsUpToDate()) << "SetValue leaves the node's own flag alone";
}

// SetValue does not compare with the old value: two equal calls give two ValueChanged to the
// camera's slot and two to the node's listener.
TEST(StaticValueNodes, EverySetValueNotifiesEvenWithAnEqualValue) {
    StaticValueNode<NodeTypes::Vec3> target;
    ProbeNode camera(NodeTypes::Camera);
    ValueSlot<NodeTypes::Vec3>& slot = camera.AddValueSlot<NodeTypes::Vec3>(MakeSlotName("Target"));
    slot.Connect(&target);
    ListenerLog own;
    own.Watch(target);
    camera.events.clear();

    target.SetValue(vec3(1, 2, 3));
    target.SetValue(vec3(1, 2, 3));
    EXPECT_EQ(camera.events,
              (std::vector<EventRecord>{{ValueChanged, &slot, nullptr}, {ValueChanged, &slot, nullptr}}));
    EXPECT_EQ(own.events.size(), 2u);
    EXPECT_EQ(slot.GetValueNode()->GetValue(), vec3(1, 2, 3));
}

// Deallocations are compared with a real pointer and with null, and the bytes are checked after,
// so neither destroying the node nor cloning it frees or writes through the pointer.
TEST(StaticValueNodes, TextureNodeNeitherOwnsNorReleasesItsTexture) {
    // Destroying a node and its clone that hold a texture frees exactly what
    // destroying them holding none frees, and leaves the record as it was.
    auto freedByDestroying = [](Texture* value) {
        auto node = Create("Texture");
        static_cast<StaticValueNode<7>&>(*node).SetValue(value);
        auto copy = Clone("Texture", node.get());
        EXPECT_EQ(static_cast<StaticValueNode<7>&>(*copy).GetValue(), value);
        const std::size_t before = DeallocationCount();
        node.reset();
        copy.reset();
        return DeallocationCount() - before;
    };
    const std::vector<unsigned char> pattern(64, 0xA5);
    auto* record = new unsigned char[pattern.size()];
    std::copy(pattern.begin(), pattern.end(), record);
    EXPECT_EQ(freedByDestroying(reinterpret_cast<Texture*>(record)), freedByDestroying(nullptr));
    EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), record));
    delete[] record;
}

// Only the value is copied: name, position, consumers and listeners stay behind, and the copy is
// complete but out of date even though the source was evaluated.
TEST(Clone, ValueNodesTakeTheValueAndNothingElse) {
    StaticValueNode<NodeTypes::Float> source(2.5f);
    source.SetName("speed");
    source.SetPosition(10, 20);
    ProbeNode consumer;
    consumer.AddValueSlot<NodeTypes::Float>().Connect(&source);
    ListenerLog listener;
    listener.Watch(source);
    source.Evaluate();

    auto copy = Clone("Float", &source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<StaticValueNode<0>&>(*copy).GetValue(), 2.5f);
    EXPECT_EQ(copy->GetName(), "");
    EXPECT_EQ(copy->GetPosition(), vec2(0, 0));
    EXPECT_TRUE(copy->GetConsumers().empty());
    EXPECT_TRUE(copy->GetListeners().Empty());
    EXPECT_TRUE(copy->IsComplete());
    EXPECT_FALSE(copy->IsUpToDate());

    StaticValueNode<NodeTypes::String> text(std::string("hello"));
    EXPECT_EQ(static_cast<StaticValueNode<6>&>(*Clone("String", &text)).GetValue(), "hello");
}

// A clone gets new slots: x is on its default, y's default is back to 0 rather than 5, and x still
// feeds only the original. A cloned Document has no graphs.
TEST(Clone, ClassesWithSlotsGetFreshUnconnectedSlots) {
    auto source = Create("Floats To Vec3");
    auto& f = static_cast<FloatsToVec3Node&>(*source);
    StaticValueNode<NodeTypes::Float> x(4.0f);
    f.GetX().Connect(&x);
    f.GetY().GetDefault().SetValue(5.0f);

    auto copy = Clone("Floats To Vec3", source.get());
    ASSERT_NE(copy, nullptr);
    auto& g = static_cast<FloatsToVec3Node&>(*copy);
    EXPECT_TRUE(g.GetX().IsDefault());
    EXPECT_EQ(g.GetY().GetDefault().GetValue(), 0.0f);
    EXPECT_EQ(g.GetValue(), vec3(0, 0, 0));
    EXPECT_EQ(x.GetConsumers().size(), 1u);

    Document document;
    Graph graph;
    document.GetGraphsSlot().Connect(&graph);
    auto documentCopy = Clone("Document", &document);
    EXPECT_TRUE(static_cast<Document&>(*documentCopy).GetGraphsSlot().GetConnections().empty());
}

// Clone gives null for a null source and for a source of another class, whether the value types
// differ (Float and Vec3) or the classes do (Float and Time).
TEST(Clone, RefusesNullAndNodesOfAnotherClass) {
    StaticValueNode<NodeTypes::Float> value;
    TimeNode time;
    EXPECT_EQ(NodeRegistry::Get().Find("Float")->Clone(nullptr), nullptr);
    EXPECT_EQ(NodeRegistry::Get().Find("Vec3")->Clone(&value), nullptr);
    EXPECT_EQ(NodeRegistry::Get().Find("Float")->Clone(&time), nullptr) << "a Time node is not a Float node";
    EXPECT_EQ(NodeRegistry::Get().Find("Time")->Clone(&value), nullptr);
}

// OnTime sets the value directly; the clone copies 1.5 and joins TimeListeners on its own, so the
// list grows by two, and both leave when reset.
TEST(Clone, ClonedTimeNodeFollowsTheClockUntilDestroyed) {
    const std::size_t before = TimeListeners().Size();
    auto source = Create("Time");
    static_cast<TimeNode&>(*source).OnTime(1.5f);
    auto copy = Clone("Time", source.get());
    ASSERT_NE(copy, nullptr);
    auto& time = static_cast<TimeNode&>(*copy);
    EXPECT_EQ(time.GetValue(), 1.5f);
    EXPECT_EQ(TimeListeners().Size(), before + 2);
    BroadcastTime(4.0f);
    EXPECT_EQ(time.GetValue(), 4.0f);
    copy.reset();
    source.reset();
    EXPECT_EQ(TimeListeners().Size(), before);
}

}  // namespace
