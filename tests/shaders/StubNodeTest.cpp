/*
 * Tests StubNode, a node whose Source slot holds stub text and which re-analyses that text when
 * its value changes. Each analysis that yields a name replaces the node's metadata and rebuilds
 * one typed slot per parameter whose type has a slot class. A slot is carried over when both its
 * name and its type survive, so its connection and default stay. Consumer stands in for a
 * downstream pass and records the events reaching its stub input, mainly ShaderChanged. The tests
 * cover registry creation and cloning, connection type rules, which changes announce
 * ShaderChanged, cycles and teardown.
 */
#include "shaders/StubNode.h"

#include "LogCapture.h"
#include "nodes/NodeRegistry.h"
#include "nodes/NodesMessages.h"
#include "nodes/TypedSlot.h"
#include "nodes/ValueNode.h"
#include "shaders/ShadersMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands for a pass: one stub input; counts what reaches it.
class Consumer : public Node {
public:
    Consumer() : Node(NodeTypes::Pass), input(this, MakeSlotName("Stub in"), false, true, true) {}
    // Every event is recorded regardless of slot or sender; tests clear the list after setup so
    // only the step under test is counted.
    void OnSlotEvent(NodeEvent event, Slot*, Node*) override { events.push_back(event); }
    int Count(NodeEvent event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }

    std::vector<NodeEvent> events;  // before the slot, whose construction already reports
    TypedSlot<NodeTypes::Stub, StubNode> input;
};

// Setting the Source slot's default value is what makes the node analyse the text, which every
// test relies on after calling this.
void SetText(StubNode& stub, const std::string& text) { stub.GetSourceSlot().GetDefault().SetValue(text); }

// GetSlots lists only parameter slots, since Source is unlisted.
std::vector<std::string> SlotNames(const Node& node) {
    std::vector<std::string> out;
    for (const Slot* s : node.GetSlots())
        out.push_back(s->GetNameText());
    return out;
}

// Three parameters of slotted types (vec2, float, sampler2D) under a valid name, shared by several
// tests.
const char* kThreeParams =
    ":name \"s\"\n:param vec2 uv\n:param float amount\n:param sampler2D image\nSHADER { return; }\n";

}  // namespace

// A freshly created stub has no metadata and no listed slots, yet reports complete; Source is
// still reachable by name and starts empty.
TEST(StubNode, RegisteredAndEmptyAtFirst) {
    NodeClass* factory = NodeRegistry::Get().Find("Stub");
    ASSERT_NE(factory, nullptr);
    std::unique_ptr<Node> node(factory->Create());
    auto* stub = dynamic_cast<StubNode*>(node.get());
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->GetType(), NodeTypes::Stub);
    EXPECT_EQ(stub->GetMetadata(), nullptr);
    EXPECT_TRUE(stub->GetSlots().empty());  // Source is unlisted
    EXPECT_TRUE(stub->IsComplete());
    EXPECT_EQ(stub->GetSlotByName(StubNode::NameSource()), &stub->GetSourceSlot());
    EXPECT_EQ(stub->GetSourceSlot().GetValueNode()->GetValue(), "");
}

TEST(StubNode, OneSlotPerParameterOfASlottedType) {
    StubNode stub;
    SetText(stub, ":name \"p\"\n:param float f\n:param vec2 v2\n:param vec3 v3\n:param vec4 v4\n"
                  ":param sampler2D tex\n:param mat4 m\n:param void nothing\n");
    ASSERT_NE(stub.GetMetadata(), nullptr);
    // Only five of the seven parameters get slots, in declaration order; mat4 and void have no
    // slot class.
    EXPECT_EQ(SlotNames(stub), (std::vector<std::string>{"f", "v2", "v3", "v4", "tex"}));
    const std::vector<std::pair<std::string, NodeType>> typed = {{"f", 0}, {"v2", 1}, {"v3", 2}, {"v4", 3}, {"tex", 7}};
    for (const auto& [name, type] : typed) {
        Slot* slot = stub.GetParamSlot(name);
        ASSERT_NE(slot, nullptr) << name;
        EXPECT_EQ(slot->GetType(), type);
        EXPECT_TRUE(slot->IsDefault());
        // Every parameter slot accepts a stub node except the sampler2D one, whose type equals
        // NodeTypes::Texture.
        EXPECT_EQ(slot->Accepts(NodeTypes::Stub), type != NodeTypes::Texture) << name;
    }
    // Types without slot class: an entry without slot; by name, null.
    EXPECT_EQ(stub.GetParamSlot("m"), nullptr);
    EXPECT_EQ(stub.GetParamSlot("nothing"), nullptr);
    EXPECT_EQ(stub.GetParamSlot("unknown"), nullptr);
    const auto& params = stub.GetMetadata()->parameters;
    // The table holds one entry per parameter, including those without a slot.
    ASSERT_EQ(stub.GetParamSlots().size(), params.size());
    // params[5] is mat4 m: its entry exists but holds null, which is distinct from nullopt for a
    // variable that is not in the table at all.
    EXPECT_EQ(stub.LookupParamSlot(&params[5]), std::optional<Slot*>(nullptr));
    EXPECT_EQ(stub.LookupParamSlot(&params[0]), std::optional<Slot*>(stub.GetParamSlot("f")));
    StubVariable stranger{0, "f"};
    // Lookup goes by record address, so a variable with the same type and name but outside this
    // metadata is not found.
    EXPECT_EQ(stub.LookupParamSlot(&stranger), std::nullopt);
    // The table iterates in declaration order.
    size_t i = 0;
    for (const auto& [param, slot] : stub.GetParamSlots())
        EXPECT_EQ(param, &params[i++]);
}

TEST(StubNode, SlotsAcceptWhatTheirTypeAllows) {
    StubNode stub, feeder;
    SetText(stub, kThreeParams);
    SetText(feeder, ":name \"f\"\n:returns vec4\n");
    StaticValueNode<NodeTypes::Texture> texture;
    StaticValueNode<NodeTypes::Vec3> vec3Node;

    LogCapture log;
    // A stub connects to the float slot based only on the slot's rule, without checking the
    // feeder's return type.
    EXPECT_TRUE(stub.GetParamSlot("amount")->Connect(&feeder));  // any stub, whatever it returns
    EXPECT_TRUE(stub.GetParamSlot("image")->Connect(&texture));
    EXPECT_TRUE(log.Lines().empty());
    // The sampler2D slot rejects a stub and logs TextureSlotTypeMismatch; the vec2 slot rejects a
    // vec3 value node in the same way.
    EXPECT_FALSE(stub.GetParamSlot("image")->Connect(&feeder));
    EXPECT_TRUE(log.Has(MessageLine(NodesMessages::TextureSlotTypeMismatch)));
    EXPECT_FALSE(stub.GetParamSlot("uv")->Connect(&vec3Node));
    EXPECT_TRUE(log.Has(MessageLine(NodesMessages::Vec2SlotTypeMismatch)));
    // Failed connects leave the earlier connection and the default in place.
    EXPECT_EQ(stub.GetParamSlot("image")->GetConnected(), &texture);
    EXPECT_TRUE(stub.GetParamSlot("uv")->IsDefault());
}

TEST(StubNode, EditKeepsSlotsWhoseNameAndTypeSurvive) {
    StubNode stub;
    SetText(stub, kThreeParams);
    Slot* amount = stub.GetParamSlot("amount");
    Slot* uv = stub.GetParamSlot("uv");
    StaticValueNode<NodeTypes::Float> value(0.5f);
    StaticValueNode<NodeTypes::Vec2> uvValue;
    ASSERT_TRUE(amount->Connect(&value));
    ASSERT_TRUE(uv->Connect(&uvValue));
    const StubMetadata* before = stub.GetMetadata();

    // amount moves to the end, image vanishes, extra appears, uv turns vec3.
    SetText(stub, ":name \"s\"\n:param float extra\n:param vec3 uv\n:param float amount\n");
    // Each accepted edit builds a new metadata record.
    EXPECT_NE(stub.GetMetadata(), before);
    EXPECT_EQ(SlotNames(stub), (std::vector<std::string>{"extra", "uv", "amount"}));
    // amount kept both name and type, so it is the very same slot object, still connected, and the
    // value's only consumer.
    EXPECT_EQ(stub.GetParamSlot("amount"), amount);
    EXPECT_EQ(amount->GetConnected(), &value);
    EXPECT_EQ(value.GetConsumers(), std::vector<Slot*>{amount});
    // The retyped parameter got a fresh vec3 slot; the old one let go of its source.
    Slot* newUv = stub.GetParamSlot("uv");
    EXPECT_EQ(newUv->GetType(), NodeTypes::Vec3);
    EXPECT_TRUE(newUv->IsDefault());
    EXPECT_TRUE(uvValue.GetConsumers().empty());
    // image was dropped along with its slot.
    EXPECT_EQ(stub.GetParamSlot("image"), nullptr);

    // A rename is a removal and an addition: the connection goes.
    SetText(stub, ":name \"s\"\n:param float strength\n");
    EXPECT_TRUE(value.GetConsumers().empty());
    ASSERT_NE(stub.GetParamSlot("strength"), nullptr);
    EXPECT_TRUE(stub.GetParamSlot("strength")->IsDefault());
    EXPECT_EQ(stub.GetParamSlot("amount"), nullptr);
    EXPECT_EQ(SlotNames(stub), std::vector<std::string>{"strength"});
}

TEST(StubNode, KeptSlotKeepsItsDefaultValue) {
    StubNode stub;
    SetText(stub, ":name \"s\"\n:param vec4 color\n");
    auto* color = dynamic_cast<ValueSlot<NodeTypes::Vec4>*>(stub.GetParamSlot("color"));
    ASSERT_NE(color, nullptr);
    // Sets a default value on the slot that the next edit will carry over.
    color->GetDefault().SetValue(vec4(1, 2, 3, 4));
    SetText(stub, ":name \"s2\"\n:param float other\n:param vec4 color\n");
    EXPECT_EQ(stub.GetParamSlot("color"), color);
    // Neither the new name nor a new parameter ahead of color resets the carried-over slot's
    // default.
    EXPECT_EQ(color->GetValueNode()->GetValue().w, 4.0f);
}

TEST(StubNode, NamelessTextChangesNothingButStillAnnounces) {
    StubNode stub;
    Consumer pass;
    ASSERT_TRUE(pass.input.Connect(&stub));
    SetText(stub, kThreeParams);
    StaticValueNode<NodeTypes::Float> value;
    ASSERT_TRUE(stub.GetParamSlot("amount")->Connect(&value));
    const StubMetadata* before = stub.GetMetadata();
    std::vector<Slot*> slotsBefore = stub.GetSlots();
    // Events from connecting and from the first analysis are discarded, so only the failed edit is
    // counted.
    pass.events.clear();

    LogCapture log;
    SetText(stub, ":param float x\nno name here\n");
    EXPECT_TRUE(log.Has(MessageLine(ShadersMessages::StubHasNoName)));
    // A text without a name keeps the previous metadata, slots and connections, but the pass still
    // receives exactly one ShaderChanged.
    EXPECT_EQ(stub.GetMetadata(), before);
    EXPECT_EQ(stub.GetSlots(), slotsBefore);
    EXPECT_EQ(stub.GetParamSlot("amount")->GetConnected(), &value);
    EXPECT_EQ(pass.events, std::vector<NodeEvent>{ShaderChanged});
}

TEST(StubNode, WhatAnnouncesShaderChanged) {
    StubNode stub, upstream;
    Consumer pass;
    ASSERT_TRUE(pass.input.Connect(&stub));
    SetText(stub, kThreeParams);
    SetText(upstream, ":name \"u\"\n:returns float\n");
    StaticValueNode<NodeTypes::Float> value, other;
    ASSERT_TRUE(stub.GetParamSlot("amount")->Connect(&value));

    pass.events.clear();
    value.SetValue(3.0f);  // uniforms are read at draw time: nothing to rebuild
    EXPECT_EQ(pass.Count(ShaderChanged), 0);

    // Swapping the source of a parameter slot is a structural change and announces once.
    ASSERT_TRUE(stub.GetParamSlot("amount")->Connect(&other));
    EXPECT_EQ(pass.Count(ShaderChanged), 1);

    ASSERT_TRUE(stub.GetParamSlot("amount")->Connect(&upstream));
    // Discards the events of connecting upstream so only the edit is counted.
    pass.events.clear();
    SetText(upstream, ":name \"u\"\n:returns vec2\n");  // an upstream edit travels down
    EXPECT_EQ(pass.Count(ShaderChanged), 1);
    pass.events.clear();
    upstream.NotifyValueChanged();  // a value change from a stub source counts too
    EXPECT_EQ(pass.Count(ShaderChanged), 1);
}

TEST(StubNode, ConnectingAStringNodeToSourceAnalysesOnlyOnValueChange) {
    StubNode stub;
    Consumer pass;
    ASSERT_TRUE(pass.input.Connect(&stub));
    StaticValueNode<NodeTypes::String> text(std::string(":name \"from string\"\n"));
    pass.events.clear();
    ASSERT_TRUE(stub.GetSourceSlot().Connect(&text));
    // Connecting a string node to Source announces a change but does not analyse that node's text,
    // so metadata stays null until the string's value changes.
    EXPECT_EQ(pass.Count(ShaderChanged), 1);
    EXPECT_EQ(stub.GetMetadata(), nullptr);
    text.SetValue(":name \"from string\"\n:param float a\n");
    ASSERT_NE(stub.GetMetadata(), nullptr);
    EXPECT_EQ(stub.GetMetadata()->name, "from string");
    EXPECT_NE(stub.GetParamSlot("a"), nullptr);
    // The analysed string gives a named record with slot a, and the node still reports complete.
    EXPECT_TRUE(stub.IsComplete());
}

TEST(StubNode, CloneHasItsOwnAnalysisAndSlots) {
    StubNode original;
    SetText(original, kThreeParams);
    StaticValueNode<NodeTypes::Float> value;
    ASSERT_TRUE(original.GetParamSlot("amount")->Connect(&value));

    NodeClass* factory = NodeRegistry::Get().Find("Stub");
    std::unique_ptr<Node> node(factory->Clone(&original));
    auto* copy = dynamic_cast<StubNode*>(node.get());
    ASSERT_NE(copy, nullptr);
    // The clone copies the source text but analyses it anew, so it gets its own metadata and its
    // own slot objects.
    EXPECT_EQ(copy->GetSourceSlot().GetValueNode()->GetValue(), kThreeParams);
    ASSERT_NE(copy->GetMetadata(), nullptr);
    EXPECT_NE(copy->GetMetadata(), original.GetMetadata());
    EXPECT_EQ(SlotNames(*copy), SlotNames(original));
    EXPECT_NE(copy->GetParamSlot("amount"), original.GetParamSlot("amount"));
    // Connections are not copied: the clone's slot is at its default and value still has only the
    // original as consumer.
    EXPECT_TRUE(copy->GetParamSlot("amount")->IsDefault());
    EXPECT_EQ(value.GetConsumers().size(), 1u);
}

// Two parameters of one name both get slots; the later one is found by name,
// the next edit carries over at most one, and nothing dangles.
TEST(StubNode, DuplicateParameterNamesLaterWins) {
    StubNode stub;
    SetText(stub, ":name \"d\"\n:param float a\n:param float a\n");
    ASSERT_EQ(stub.GetSlots().size(), 2u);
    Slot* first = stub.GetSlots()[0];
    Slot* second = stub.GetSlots()[1];
    // With two parameters named a, lookup by name returns the later slot.
    EXPECT_EQ(stub.GetParamSlot("a"), second);
    StaticValueNode<NodeTypes::Float> v1, v2;
    ASSERT_TRUE(first->Connect(&v1));
    ASSERT_TRUE(second->Connect(&v2));

    SetText(stub, ":name \"d\"\n:param float a\n:param float a\n:param float a\n");
    ASSERT_EQ(stub.GetSlots().size(), 3u);
    EXPECT_EQ(stub.GetSlots()[0], second);  // the one found by name is carried over
    // Only one slot is carried over, so the second and third are fresh defaults, and the name now
    // finds the last one.
    EXPECT_TRUE(stub.GetSlots()[1]->IsDefault());
    EXPECT_TRUE(stub.GetSlots()[2]->IsDefault());
    EXPECT_EQ(stub.GetParamSlot("a"), stub.GetSlots()[2]);
    EXPECT_TRUE(v1.GetConsumers().empty());  // the shadowed slot was dropped
    EXPECT_EQ(v2.GetConsumers().size(), 1u);

    SetText(stub, ":name \"d\"\n");
    EXPECT_TRUE(stub.GetSlots().empty());
    // Removing all parameters releases the remaining connection too.
    EXPECT_TRUE(v2.GetConsumers().empty());
}

TEST(StubNode, CycleOfStubsAnnouncesOnceAroundAndEnds) {
    StubNode a, b;
    Consumer pass;
    SetText(a, ":name \"a\"\n:returns float\n:param float x\n");
    SetText(b, ":name \"b\"\n:returns float\n:param float y\n");
    ASSERT_TRUE(pass.input.Connect(&b));
    ASSERT_TRUE(b.GetParamSlot("y")->Connect(&a));
    // a and b now feed each other, so a change in a reaches b and then a again.
    ASSERT_TRUE(a.GetParamSlot("x")->Connect(&b));
    pass.events.clear();
    SetText(a, ":name \"a\"\n:returns float\n:param float x\n");
    // Going round the loop still yields exactly one ShaderChanged at the pass, and the propagation
    // ends.
    EXPECT_EQ(pass.Count(ShaderChanged), 1);

    StubNode self;
    SetText(self, ":name \"self\"\n:returns float\n:param float x\n");
    ASSERT_TRUE(b.GetParamSlot("y")->Connect(&self));
    // A stub fed by itself also announces once and ends.
    ASSERT_TRUE(self.GetParamSlot("x")->Connect(&self));
    pass.events.clear();
    SetText(self, ":name \"self\"\n:returns float\n:param float x\n");
    EXPECT_EQ(pass.Count(ShaderChanged), 1);
}

TEST(StubNode, DestroyingReleasesEveryConnection) {
    StaticValueNode<NodeTypes::Float> value;
    StubNode consumer;
    SetText(consumer, ":name \"c\"\n:param float in\n");
    {
        StubNode stub;
        SetText(stub, ":name \"s\"\n:returns float\n:param float amount\n");
        ASSERT_TRUE(stub.GetParamSlot("amount")->Connect(&value));
        ASSERT_TRUE(consumer.GetParamSlot("in")->Connect(&stub));
    }
    // Destroying the inner stub detaches it from its upstream value and returns the downstream
    // consumer's slot to its default.
    EXPECT_TRUE(value.GetConsumers().empty());
    EXPECT_TRUE(consumer.GetParamSlot("in")->IsDefault());
}
