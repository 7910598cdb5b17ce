/*
 * Tests the data nodes and containers: a Time node driven by the broadcast clock, the
 * Floats-to-Vec3 node that packs three float inputs into a vector, and Document and Graph, which
 * hold graphs and nodes through multi-source slots. Each test builds a small graph from ProbeNode
 * and static value nodes, then checks values, up-to-date flags, Operate counts and captured log
 * lines. BroadcastTime pushes one time to every entry of TimeListeners, so tests that create Time
 * nodes compare that list's size before and after.
 */
#include "NodeProbe.h"

#include "LogCapture.h"
#include "base/TimeListeners.h"
#include "nodes/Document.h"
#include "nodes/FloatsToVec3Node.h"
#include "nodes/Graph.h"
#include "nodes/NodeRegistry.h"
#include "nodes/NodesMessages.h"
#include "nodes/TimeNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TimeNode, FollowsTheBroadcastClockAndNotifiesWhatItFeeds) {
    TimeNode time;
    ProbeNode a, b;
    ValueSlot<NodeTypes::Float>& slotA = a.AddValueSlot<NodeTypes::Float>();
    ValueSlot<NodeTypes::Float>& slotB = b.AddValueSlot<NodeTypes::Float>();
    slotA.Connect(&time);
    slotB.Connect(&time);
    // Connecting may record events on the probes, so both logs are cleared first; afterwards each
    // probe should hold one ValueChanged that names its own slot and no node.
    a.events.clear();
    b.events.clear();
    EXPECT_EQ(time.GetValue(), 0.0f);

    BroadcastTime(3.5f);
    EXPECT_EQ(time.GetValue(), 3.5f);
    EXPECT_EQ(a.events, (std::vector<EventRecord>{{ValueChanged, &slotA, nullptr}}));
    EXPECT_EQ(b.events, (std::vector<EventRecord>{{ValueChanged, &slotB, nullptr}}));
}

// A Time node made through the registry joins TimeListeners when created and leaves when
// destroyed; once it is gone, the slot reads its default of 0.25 instead of the last broadcast 9.
TEST(TimeNode, LeavesTheClockWhenDestroyedAndItsConsumersFallBack) {
    const std::size_t before = TimeListeners().Size();
    ProbeNode owner;
    ValueSlot<NodeTypes::Float>& slot = owner.AddValueSlot<NodeTypes::Float>();
    slot.GetDefault().SetValue(0.25f);
    auto time = std::unique_ptr<Node>(NodeRegistry::Get().Find("Time")->Create());
    EXPECT_EQ(TimeListeners().Size(), before + 1);
    slot.Connect(time.get());
    BroadcastTime(9.0f);
    EXPECT_EQ(slot.GetValueNode()->GetValue(), 9.0f);

    time.reset();
    EXPECT_EQ(TimeListeners().Size(), before);
    owner.events.clear();
    BroadcastTime(10.0f);  // would touch freed memory if the node were still listed
    EXPECT_TRUE(owner.events.empty());
    EXPECT_EQ(slot.GetValueNode()->GetValue(), 0.25f);
}

// Counts Operate calls of a real Floats-to-Vec3 node.
class CountingFloatsToVec3 : public FloatsToVec3Node {
public:
    int operated = 0;
    // Counts the call, then delegates, so the value it computes is the real node's.
    void Operate() override {
        ++operated;
        FloatsToVec3Node::Operate();
    }
};

// Unconnected inputs read their defaults, so f starts at (0,0,0); y's default of 2 gives (0,2,0);
// connecting x=1 and z=3 gives (1,2,3); after x becomes -4, GetValue gives (-4,2,3) without an
// explicit Evaluate.
TEST(FloatsToVec3Node, AssemblesItsThreeInputs) {
    FloatsToVec3Node f;
    EXPECT_EQ(f.GetValue(), vec3(0, 0, 0));
    f.GetY().GetDefault().SetValue(2.0f);
    EXPECT_EQ(f.GetValue(), vec3(0, 2, 0));
    StaticValueNode<NodeTypes::Float> x(1.0f), z(3.0f);
    f.GetX().Connect(&x);
    f.GetZ().Connect(&z);
    EXPECT_EQ(f.GetValue(), vec3(1, 2, 3));
    x.SetValue(-4.0f);
    EXPECT_EQ(f.GetValue(), vec3(-4, 2, 3));
}

// Connect returns false, logs exactly one FloatSlotTypeMismatch line and leaves the slot on its
// default.
TEST(FloatsToVec3Node, RefusesAVectorOnAFloatInput) {
    FloatsToVec3Node f;
    StaticValueNode<NodeTypes::Vec3> v;
    LogCapture log;
    EXPECT_FALSE(f.GetX().Connect(&v));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{MessageLine(NodesMessages::FloatSlotTypeMismatch)});
    EXPECT_TRUE(f.GetX().IsDefault());
}

// The second Evaluate finds f already up to date, so two readers cost one Operate; after the
// broadcast, reading both slots and evaluating both consumers again adds only one more.
TEST(FloatsToVec3Node, ReadersInOneFrameShareOneOperate) {
    TimeNode time;
    CountingFloatsToVec3 f;
    f.GetX().Connect(&time);
    ProbeNode camera(NodeTypes::Camera), other(NodeTypes::Camera);
    ValueSlot<NodeTypes::Vec3>& target = camera.AddValueSlot<NodeTypes::Vec3>();
    ValueSlot<NodeTypes::Vec3>& target2 = other.AddValueSlot<NodeTypes::Vec3>();
    target.Connect(&f);
    target2.Connect(&f);
    camera.Evaluate();
    other.Evaluate();
    EXPECT_EQ(f.operated, 1);

    BroadcastTime(1.25f);
    // The broadcast marks f and both consumers out of date without recomputing anything yet.
    EXPECT_FALSE(f.IsUpToDate());
    EXPECT_FALSE(camera.IsUpToDate());
    EXPECT_FALSE(other.IsUpToDate());
    EXPECT_EQ(target.GetValueNode()->GetValue(), vec3(1.25f, 0, 0));
    EXPECT_EQ(target2.GetValueNode()->GetValue(), vec3(1.25f, 0, 0));
    camera.Evaluate();
    other.Evaluate();
    EXPECT_EQ(f.operated, 2);
}

// a and b share the name "Camera" and b sits in both graphs; c is named "Cam", a prefix of
// "Camera", so a prefix match would show up as a wrong result. The first graph lists c, a, b in
// that order.
struct DocumentFixture : ::testing::Test {
    Document document;
    Graph first, second;
    StaticValueNode<NodeTypes::Float> a, b;
    ProbeNode c{NodeTypes::Camera};
    void SetUp() override {
        a.SetName("Camera");
        b.SetName("Camera");
        c.SetName("Cam");
        document.GetGraphsSlot().Connect(&first);
        document.GetGraphsSlot().Connect(&second);
        first.GetNodesSlot().Connect(&c);
        first.GetNodesSlot().Connect(&a);
        first.GetNodesSlot().Connect(&b);
        second.GetNodesSlot().Connect(&b);
    }
};

// FindNode searches only the first connected graph and returns the first exact, case-sensitive
// match in connection order: "Camera" gives a, not b, and a name found only in the second graph
// gives null through the document.
TEST_F(DocumentFixture, LookupFindsTheFirstExactMatchInTheFirstGraph) {
    EXPECT_EQ(document.GetFirstGraph(), &first);
    EXPECT_EQ(document.FindNode("Camera"), &a);
    EXPECT_EQ(document.FindNode("Cam"), &c);
    EXPECT_EQ(document.FindNode("camera"), nullptr);
    EXPECT_EQ(document.FindNode("Camera "), nullptr);
    EXPECT_EQ(document.FindNode(""), nullptr);

    StaticValueNode<NodeTypes::Float> onlyInSecond;
    onlyInSecond.SetName("Light");
    second.GetNodesSlot().Connect(&onlyInSecond);
    EXPECT_EQ(document.FindNode("Light"), nullptr);
    EXPECT_EQ(second.FindNode("Light"), &onlyInSecond);
}

// Destroying a node removes it from the graph's nodes slot, so the first graph is back to its
// three fixture nodes.
TEST_F(DocumentFixture, DestroyedNodesLeaveTheGraphs) {
    {
        StaticValueNode<NodeTypes::Float> temporary;
        temporary.SetName("Temporary");
        first.GetNodesSlot().Connect(&temporary);
        EXPECT_EQ(document.FindNode("Temporary"), &temporary);
    }
    EXPECT_EQ(document.FindNode("Temporary"), nullptr);
    EXPECT_EQ(first.GetNodes().size(), 3u);
}

// A second EvaluateNodes finds every node up to date, so c's Operate count stays at 1.
TEST_F(DocumentFixture, EvaluateNodesEvaluatesEachListedNodeOnce) {
    first.EvaluateNodes();
    EXPECT_EQ(c.operated, 1);
    EXPECT_TRUE(a.IsUpToDate());
    EXPECT_TRUE(b.IsUpToDate());
    first.EvaluateNodes();
    EXPECT_EQ(c.operated, 1);
}

TEST(Document, WithoutGraphsHasNoFirstGraphAndFindsNothing) {
    Document document;
    EXPECT_EQ(document.GetFirstGraph(), nullptr);
    EXPECT_EQ(document.FindNode("Camera"), nullptr);
}

// A non-graph source is refused with one SlotTypeMismatch line and no connection; for the accepted
// graph, GetSourceAt indexes the connections and gives null past the end.
TEST(Document, GraphsSlotTakesGraphsOnly) {
    Document document;
    StaticValueNode<NodeTypes::Float> value;
    Graph graph;
    LogCapture log;
    EXPECT_FALSE(document.GetGraphsSlot().Connect(&value));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{MessageLine(NodesMessages::SlotTypeMismatch)});
    EXPECT_TRUE(document.GetGraphsSlot().GetConnections().empty());
    EXPECT_TRUE(document.GetGraphsSlot().Connect(&graph));
    EXPECT_EQ(document.GetGraphsSlot().GetSource(), nullptr) << "a multi-source slot has no single source";
    EXPECT_EQ(document.GetGraphsSlot().GetSourceAt(0), &graph);
    EXPECT_EQ(document.GetGraphsSlot().GetSourceAt(1), nullptr);
}

// The nodes slot accepts any node type, including another graph, a document and the graph itself;
// connecting scene a second time is refused with AlreadyConnected, so scene keeps one consumer and
// the order of GetNodes is the connection order.
TEST(Graph, NodesSlotTakesEveryTypeOnceAndStaysComplete) {
    Graph graph, inner;
    Document document;
    StaticValueNode<NodeTypes::Texture> texture;
    ProbeNode scene(NodeTypes::Scene);
    LogCapture log;
    for (Node* node : std::vector<Node*>{&inner, &document, &texture, &scene, &graph})
        EXPECT_TRUE(graph.GetNodesSlot().Connect(node));
    EXPECT_FALSE(graph.GetNodesSlot().Connect(&scene));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{MessageLine(NodesMessages::AlreadyConnected)});
    EXPECT_EQ(graph.GetNodes(), (std::vector<Node*>{&inner, &document, &texture, &scene, &graph}));
    EXPECT_EQ(scene.GetConsumers().size(), 1u);
    EXPECT_TRUE(graph.IsComplete());
    graph.GetNodesSlot().DisconnectAll(false);
}

}  // namespace
