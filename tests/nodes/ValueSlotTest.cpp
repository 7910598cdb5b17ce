/*
 * Tests for ValueSlot, a single-source slot that is never without a source: it owns a default
 * value node, connects it on creation and falls back to it whenever its source is removed or
 * destroyed. The tests follow events, consumer lists and values read through GetValueNode. They
 * also check the per-type mismatch message that each value type logs. ValueStubSlot is tested as a
 * Vec3 slot that additionally accepts Stub nodes.
 */
#include "NodeProbe.h"

#include "LogCapture.h"
#include "nodes/NodesMessages.h"
#include "nodes/TimeNode.h"
#include "nodes/ValueNode.h"
#include "nodes/ValueSlot.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ValueSlot, NewSlotAnnouncesItselfThenItsDefaultAndReadsTheDefault) {
    ProbeNode owner;
    // Adding the slot sends SlotAdded, and connecting its default then sends ConnectionChanged.
    ValueSlot<NodeTypes::Float>& slot = owner.AddValueSlot<NodeTypes::Float>(MakeSlotName("X"));
    EXPECT_EQ(owner.events,
              (std::vector<EventRecord>{{SlotAdded, &slot, nullptr}, {ConnectionChanged, &slot, nullptr}}));
    EXPECT_TRUE(slot.IsDefault());
    EXPECT_FALSE(slot.IsMulti());
    // The default is the connected source, has an empty name and lists the slot as its only
    // consumer.
    EXPECT_EQ(slot.GetConnected(), &slot.GetDefault());
    EXPECT_EQ(slot.GetDefault().GetConsumers(), std::vector<Slot*>{&slot});
    EXPECT_EQ(slot.GetDefault().GetName(), "");
    EXPECT_EQ(slot.GetValueNode()->GetValue(), 0.0f);
    // The owner is complete because its one slot already has a source.
    EXPECT_TRUE(owner.IsComplete());
}

TEST(ValueSlot, WritingTheDefaultReachesTheOwner) {
    ProbeNode owner;
    ValueSlot<NodeTypes::Float>& slot = owner.AddValueSlot<NodeTypes::Float>();
    // Evaluating first makes the later IsUpToDate false a result of SetValue alone, which also
    // sends ValueChanged for the slot.
    owner.Evaluate();
    owner.events.clear();
    slot.GetDefault().SetValue(2.5f);
    EXPECT_EQ(slot.GetValueNode()->GetValue(), 2.5f);
    EXPECT_EQ(owner.events, (std::vector<EventRecord>{{ValueChanged, &slot, nullptr}}));
    EXPECT_FALSE(owner.IsUpToDate());
}

// Each value type starts at zero or empty; a texture starts null.
TEST(ValueSlot, DefaultsOfEveryValueType) {
    ProbeNode owner;
    EXPECT_EQ(owner.AddValueSlot<NodeTypes::Vec2>().GetValueNode()->GetValue(), vec2(0, 0));
    EXPECT_EQ(owner.AddValueSlot<NodeTypes::Vec3>().GetValueNode()->GetValue(), vec3(0, 0, 0));
    EXPECT_EQ(owner.AddValueSlot<NodeTypes::Vec4>().GetValueNode()->GetValue(), vec4(0, 0, 0, 0));
    EXPECT_EQ(owner.AddValueSlot<NodeTypes::String>().GetValueNode()->GetValue(), "");
    EXPECT_EQ(owner.AddValueSlot<NodeTypes::Texture>().GetValueNode()->GetValue(), nullptr);
}

// Each value slot type refuses a node of another type with its own prefix.
struct MismatchCase {
    std::string line;
    std::function<Slot&(ProbeNode&)> make;
};

TEST(ValueSlot, WrongTypeIsRefusedWithThePrefixOfItsType) {
    const std::vector<MismatchCase> cases = {
        {MessageLine(NodesMessages::FloatSlotTypeMismatch), [](ProbeNode& n) -> Slot& { return n.AddValueSlot<0>(); }},
        {MessageLine(NodesMessages::Vec2SlotTypeMismatch), [](ProbeNode& n) -> Slot& { return n.AddValueSlot<1>(); }},
        {MessageLine(NodesMessages::Vec3SlotTypeMismatch), [](ProbeNode& n) -> Slot& { return n.AddValueSlot<2>(); }},
        {MessageLine(NodesMessages::Vec4SlotTypeMismatch), [](ProbeNode& n) -> Slot& { return n.AddValueSlot<3>(); }},
        {MessageLine(NodesMessages::StringSlotTypeMismatch), [](ProbeNode& n) -> Slot& { return n.AddValueSlot<6>(); }},
        {MessageLine(NodesMessages::TextureSlotTypeMismatch),
         [](ProbeNode& n) -> Slot& { return n.AddValueSlot<7>(); }},
    };
    // A single Mat4 node is offered to every slot and never gains a consumer.
    ProbeNode wrong(NodeTypes::Mat4);
    for (const auto& c : cases) {
        // A fresh owner and LogCapture for each case means each case's log holds exactly one line.
        ProbeNode owner;
        Slot& slot = c.make(owner);
        owner.events.clear();
        LogCapture log;
        EXPECT_FALSE(slot.Connect(&wrong));
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.line});
        EXPECT_EQ(log.Count(LogError), 1);
        // After a refusal the slot stays on its default, and no event is sent.
        EXPECT_TRUE(slot.IsDefault());
        EXPECT_TRUE(owner.events.empty());
    }
    EXPECT_TRUE(wrong.GetConsumers().empty());
}

// The slot's own Vec3 prefix is logged, and the external source connected before is kept.
TEST(ValueSlot, TimeNodeIntoVec3SlotKeepsThePreviousSource) {
    ProbeNode owner;
    ValueSlot<NodeTypes::Vec3>& slot = owner.AddValueSlot<NodeTypes::Vec3>();
    StaticValueNode<NodeTypes::Vec3> target(vec3(1, 2, 3));
    ASSERT_TRUE(slot.Connect(&target));
    TimeNode time;
    LogCapture log;
    EXPECT_FALSE(slot.Connect(&time));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{MessageLine(NodesMessages::Vec3SlotTypeMismatch)});
    EXPECT_EQ(slot.GetConnected(), &target);
    EXPECT_TRUE(time.GetConsumers().empty());
}

TEST(ValueSlot, ConnectReplaceAndReturnToDefault) {
    ProbeNode owner;
    ValueSlot<NodeTypes::Float>& slot = owner.AddValueSlot<NodeTypes::Float>();
    StaticValueNode<NodeTypes::Float> a(1.0f), b(2.0f);
    owner.events.clear();
    const EventRecord changed{ConnectionChanged, &slot, nullptr};

    // Connecting null while at the default returns true without an event.
    EXPECT_TRUE(slot.Connect(nullptr)) << "already at default";
    EXPECT_TRUE(owner.events.empty());

    EXPECT_TRUE(slot.Connect(&a));
    EXPECT_FALSE(slot.IsDefault());
    // Connecting an external source takes the slot off the default's consumer list.
    EXPECT_TRUE(slot.GetDefault().GetConsumers().empty());
    EXPECT_EQ(slot.GetValueNode()->GetValue(), 1.0f);
    EXPECT_TRUE(slot.Connect(&a)) << "same source";
    EXPECT_TRUE(slot.Connect(&b));
    EXPECT_TRUE(a.GetConsumers().empty());
    // Connecting null returns the slot to its default, which lists the slot again.
    EXPECT_TRUE(slot.Connect(nullptr));
    EXPECT_TRUE(slot.IsDefault());
    EXPECT_TRUE(b.GetConsumers().empty());
    EXPECT_EQ(slot.GetDefault().GetConsumers(), std::vector<Slot*>{&slot});
    // Three changes: to a, to b and back to the default; the repeated connect to a sends nothing.
    EXPECT_EQ(owner.events, (std::vector<EventRecord>{changed, changed, changed}));
}

TEST(ValueSlot, DisconnectAndDisconnectAllFallBackToTheDefault) {
    ProbeNode owner;
    ValueSlot<NodeTypes::Float>& slot = owner.AddValueSlot<NodeTypes::Float>();
    StaticValueNode<NodeTypes::Float> a(1.0f);
    owner.events.clear();
    const EventRecord changed{ConnectionChanged, &slot, nullptr};

    // At the default, DisconnectAll does nothing even when asked to announce.
    slot.DisconnectAll(true);
    EXPECT_TRUE(owner.events.empty()) << "already at default: nothing happens";

    slot.Connect(&a);
    slot.Disconnect(nullptr);  // the argument is not consulted
    EXPECT_TRUE(slot.IsDefault());
    slot.Connect(&a);
    slot.DisconnectAll(true);
    EXPECT_TRUE(slot.IsDefault());
    slot.Connect(&a);
    // Unlike the announced call, this returns to the default without an event: the five events are
    // three connects plus Disconnect and DisconnectAll(true).
    slot.DisconnectAll(false);
    EXPECT_TRUE(slot.IsDefault());
    EXPECT_TRUE(a.GetConsumers().empty());
    EXPECT_EQ(slot.GetDefault().GetConsumers(), std::vector<Slot*>{&slot});
    EXPECT_EQ(owner.events, (std::vector<EventRecord>{changed, changed, changed, changed, changed}));
}

// When the connected source is destroyed, the slot returns to a default that kept its value 7, 8,
// 9, and the owner gets one ConnectionChanged.
TEST(ValueSlot, DestroyedSourceReturnsTheSlotToItsLastDefault) {
    ProbeNode owner;
    ValueSlot<NodeTypes::Vec3>& slot = owner.AddValueSlot<NodeTypes::Vec3>();
    slot.GetDefault().SetValue(vec3(7, 8, 9));
    auto source = std::make_unique<StaticValueNode<NodeTypes::Vec3>>(vec3(1, 1, 1));
    slot.Connect(source.get());
    owner.events.clear();
    source.reset();
    EXPECT_TRUE(slot.IsDefault());
    EXPECT_EQ(slot.GetValueNode()->GetValue(), vec3(7, 8, 9));
    EXPECT_EQ(owner.events, (std::vector<EventRecord>{{ConnectionChanged, &slot, nullptr}}));
}

// Destroying a value slot notifies nothing on the owner, whether it holds its default or an
// external source, and the source loses the slot as a consumer.
TEST(ValueSlot, DestroyedSlotLeavesQuietlyWhetherAtDefaultOrNot) {
    ProbeNode owner;
    ListenerLog defaultListener;
    Slot* atDefault = &owner.AddValueSlot<NodeTypes::Float>();
    // The listener watches the default node, which is destroyed together with its slot.
    defaultListener.Watch(static_cast<ValueSlot<0>*>(atDefault)->GetDefault());
    ValueSlot<NodeTypes::Float>& external = owner.AddValueSlot<NodeTypes::Float>();
    StaticValueNode<NodeTypes::Float> source;
    external.Connect(&source);
    owner.events.clear();

    owner.DestroySlot(atDefault);
    owner.DestroySlot(&external);
    EXPECT_TRUE(source.GetConsumers().empty());
    EXPECT_TRUE(owner.events.empty());
    // The default node dies like any node: its listeners hear of it.
    EXPECT_EQ(defaultListener.events, (std::vector<EventRecord>{{NodeDestroyed, nullptr, nullptr}}));
}

// The slot is constructed directly with its owner and name and is still listed by the owner. A
// stub is accepted but yields no value node, while a Vec4 node is refused with the Vec3 message
// and the previous source is kept.
TEST(ValueStubSlot, AcceptsStubsAndItsOwnTypeOnly) {
    ProbeNode owner;
    ValueStubSlot<NodeTypes::Vec3> slot(&owner, MakeSlotName("color"));
    ProbeNode stub(NodeTypes::Stub);
    StaticValueNode<NodeTypes::Vec3> vector;
    StaticValueNode<NodeTypes::Vec4> wider;
    LogCapture log;

    EXPECT_TRUE(slot.Connect(&stub));
    EXPECT_EQ(slot.GetValueNode(), nullptr) << "a stub has no value";
    EXPECT_TRUE(slot.Connect(&vector));
    EXPECT_EQ(slot.GetValueNode(), &vector);
    EXPECT_FALSE(slot.Connect(&wider));
    EXPECT_EQ(slot.GetConnected(), &vector);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{MessageLine(NodesMessages::Vec3SlotTypeMismatch)});
    EXPECT_EQ(owner.GetSlots(), std::vector<Slot*>{&slot});
    // A plain value slot, built with a null name and all flags false, does not accept Stub.
    EXPECT_FALSE(ValueSlot<NodeTypes::Vec3>(&owner, nullptr, false, false, false).Accepts(NodeTypes::Stub));
}

}  // namespace
