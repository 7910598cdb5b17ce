/*
 * Tests core Node behaviour through ProbeNode: starting state, name and layout notices,
 * completeness, evaluation order with its once-per-node rule, invalidation that stops at nodes
 * already out of date, cycles, consumer lists changed during a notification, and what destruction
 * tells the slots a node feeds and the listeners it has. The Diamond fixture has one source
 * feeding two nodes that both feed a sink; its probes append themselves to a shared order list on
 * each Operate, so tests can see that sources operate before their consumers.
 */
#include "NodeProbe.h"

#include "nodes/ValueNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const std::vector<EventRecord> kNone;

TEST(Node, StartsCompleteOutOfDateEmptyAndAtOrigin) {
    ProbeNode node(NodeTypes::Camera);
    EXPECT_EQ(node.GetType(), NodeTypes::Camera);
    EXPECT_TRUE(node.IsComplete());
    EXPECT_FALSE(node.IsUpToDate());
    EXPECT_TRUE(node.GetSlots().empty());
    EXPECT_TRUE(node.GetConsumers().empty());
    EXPECT_EQ(node.GetName(), "");
    EXPECT_EQ(node.GetPosition(), vec2(0, 0));
}

// Positions are stored as whole units rounded down: 2.7 becomes 2 and -1.2 becomes -2. Each setter
// sends one event with no slot and no node, to the node's own handler and to its listeners alike,
// in call order.
TEST(Node, NameAndLayoutSettersStoreAndAnnounce) {
    ProbeNode node;
    ListenerLog listener;
    listener.Watch(node);

    node.SetName("Camera target");
    node.SetPosition(2.7f, -1.2f);

    EXPECT_EQ(node.GetName(), "Camera target");
    EXPECT_EQ(node.GetPosition(), vec2(2, -2));
    const std::vector<EventRecord> expected = {{NameChanged, nullptr, nullptr}, {LayoutChanged, nullptr, nullptr}};
    EXPECT_EQ(node.events, expected);
    EXPECT_EQ(listener.events, expected);
}

// Adding a slot does not recompute completeness, so the never-connected single slot leaves the
// node complete; Connect(nullptr) sends ConnectionChanged and makes it incomplete. An incomplete
// node's Evaluate neither operates nor marks it up to date. ClearSlots leaves the flag false until
// UpdateComplete, which with no listed slot gives true.
TEST(Node, OnlyConnectionChangedRecomputesCompleteness) {
    ProbeNode owner;
    Slot& single = owner.AddSlot(NodeTypes::Float, false);
    owner.AddSlot(NodeTypes::Float, true);  // multi-source slots never make a node incomplete
    EXPECT_TRUE(owner.IsComplete()) << "never-connected slot: completeness is only recomputed on ConnectionChanged";

    StaticValueNode<NodeTypes::Float> source;
    single.Connect(&source);
    EXPECT_TRUE(owner.IsComplete());
    single.Connect(nullptr);
    EXPECT_FALSE(owner.IsComplete());

    owner.Evaluate();
    EXPECT_EQ(owner.operated, 0);
    EXPECT_FALSE(owner.IsUpToDate());

    single.Connect(&source);
    owner.Evaluate();
    EXPECT_EQ(owner.operated, 1);
    EXPECT_TRUE(owner.IsUpToDate());

    single.Connect(nullptr);
    owner.ClearSlots();
    EXPECT_FALSE(owner.IsComplete());
    owner.UpdateComplete();
    EXPECT_TRUE(owner.IsComplete()) << "no listed slot: complete";
}

// One empty single-source slot makes the owner incomplete, and Evaluate then stops before pulling
// even the fed slot's source, so neither node operates.
TEST(Node, IncompleteNodeDoesNotEvaluateItsSources) {
    ProbeNode source(NodeTypes::Float), owner;
    Slot& fed = owner.AddSlot(NodeTypes::Float, false);
    Slot& empty = owner.AddSlot(NodeTypes::Float, false);
    fed.Connect(&source);
    empty.Connect(nullptr);
    owner.Evaluate();
    EXPECT_EQ(source.operated, 0);
    EXPECT_EQ(owner.operated, 0);
}

// Evaluate pulls only the sources of listed single-source slots: the multi-source slot and the
// unlisted one are passed over, though the owner itself still operates.
TEST(Node, EvaluateSkipsSourcesOfMultiSourceAndUnlistedSlots) {
    ProbeNode multiSource(NodeTypes::Float), hiddenSource(NodeTypes::Float), owner;
    owner.AddSlot(NodeTypes::Float, true).Connect(&multiSource);
    owner.AddSlot(NodeTypes::Float, false, false, false).Connect(&hiddenSource);
    owner.Evaluate();
    EXPECT_EQ(owner.operated, 1);
    EXPECT_EQ(multiSource.operated, 0);
    EXPECT_EQ(hiddenSource.operated, 0);
}

// A feeds B and C, both feed D.
struct Diamond : ::testing::Test {
    // Declared before the probes, so it is built before they store its address and destroyed after
    // them.
    std::vector<Node*> order;
    ProbeNode a{NodeTypes::Float, &order}, b{NodeTypes::Float, &order}, c{NodeTypes::Float, &order},
        d{NodeTypes::Scene, &order};
    void SetUp() override {
        b.AddSlot(NodeTypes::Float, false).Connect(&a);
        c.AddSlot(NodeTypes::Float, false).Connect(&a);
        d.AddSlot(NodeTypes::Float, false).Connect(&b);
        d.AddSlot(NodeTypes::Float, false).Connect(&c);
    }
    std::vector<int> Operated() const { return {a.operated, b.operated, c.operated, d.operated}; }
};

// a operates once and first, although d reaches it through both b and c; b before c follows the
// order of d's slots.
TEST_F(Diamond, OneEvaluateOperatesEachNodeOnceSourcesFirst) {
    d.Evaluate();
    EXPECT_EQ(Operated(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(order, (std::vector<Node*>{&a, &b, &c, &d}));
    d.Evaluate();
    EXPECT_EQ(Operated(), (std::vector<int>{1, 1, 1, 1})) << "an up-to-date node does no work";
}

// A notifying node marks its consumers out of date but not itself, so re-evaluation operates b, c
// and d again but not a: counts {1,2,2,2}.
TEST_F(Diamond, ValueChangeInvalidatesDownstreamButNotTheSource) {
    d.Evaluate();
    a.NotifyValueChanged();
    EXPECT_TRUE(a.IsUpToDate());
    EXPECT_FALSE(b.IsUpToDate());
    EXPECT_FALSE(c.IsUpToDate());
    EXPECT_FALSE(d.IsUpToDate());
    d.Evaluate();
    EXPECT_EQ(Operated(), (std::vector<int>{1, 2, 2, 2}));
}

// The notice stops at b and c because they are already out of date, so d gets no event and keeps
// its up-to-date flag.
TEST_F(Diamond, ChangeStopsAtNodesAlreadyOutOfDate) {
    d.Evaluate();
    b.MarkOutOfDate();
    c.MarkOutOfDate();
    d.events.clear();
    a.NotifyValueChanged();
    EXPECT_TRUE(d.events.empty());
    EXPECT_TRUE(d.IsUpToDate());
}

// Only b is checked here: it receives one ValueChanged naming its own slot, and its listeners see
// the same record its handler does. a's listeners get ValueChanged with no slot and no node.
TEST_F(Diamond, ValueChangedReachesEachConsumerOnceAndTheSourcesListeners) {
    d.Evaluate();
    ListenerLog aListener, bListener;
    aListener.Watch(a);
    bListener.Watch(b);
    b.events.clear();
    a.NotifyValueChanged();
    ASSERT_EQ(b.events.size(), 1u);
    EXPECT_EQ(b.events[0].event, ValueChanged);
    EXPECT_EQ(b.events[0].slot, b.GetSlots()[0]);
    EXPECT_EQ(bListener.events, b.events);
    EXPECT_EQ(aListener.events, (std::vector<EventRecord>{{ValueChanged, nullptr, nullptr}}));
    EXPECT_TRUE(a.events.empty()) << "the changed node's own handler is not called";
}

// Each node is the other's source: Evaluate still operates each once and returns. Unlike the
// diamond, the notifying node a also ends out of date because it consumes b, so evaluating from b
// operates both again.
TEST(NodeCycle, EvaluateOfACycleOperatesEachNodeOnceAndEnds) {
    ProbeNode a(NodeTypes::Float), b(NodeTypes::Float);
    a.AddSlot(NodeTypes::Float, false).Connect(&b);
    b.AddSlot(NodeTypes::Float, false).Connect(&a);
    a.Evaluate();
    EXPECT_EQ(a.operated, 1);
    EXPECT_EQ(b.operated, 1);
    EXPECT_TRUE(a.IsUpToDate());
    EXPECT_TRUE(b.IsUpToDate());

    // Invalidation around the cycle ends too, and the next Evaluate works again.
    a.NotifyValueChanged();
    EXPECT_FALSE(a.IsUpToDate());
    EXPECT_FALSE(b.IsUpToDate());
    b.Evaluate();
    EXPECT_EQ(a.operated, 2);
    EXPECT_EQ(b.operated, 2);
}

// The node is its own source; each Evaluate operates it once, two in all.
TEST(NodeCycle, SelfLoopEvaluatesOnce) {
    ProbeNode a(NodeTypes::Float);
    a.AddSlot(NodeTypes::Float, false).Connect(&a);
    a.Evaluate();
    a.NotifyValueChanged();
    a.Evaluate();
    EXPECT_EQ(a.operated, 2);
}

// Handlers that change the consumer list while NotifyConsumers walks it.
class Rewirer : public ProbeNode {
public:
    // Slot to disconnect from source on the next ValueChanged; std::exchange clears it so the
    // rewiring happens once.
    Slot* disconnectOnChange = nullptr;
    Slot* connectOnChange = nullptr;
    Node* source = nullptr;
    // The event is recorded before the rewiring, so the record shows what this handler was sent.
    void OnSlotEvent(NodeEvent event, Slot* slot, Node* node) override {
        ProbeNode::OnSlotEvent(event, slot, node);
        if (event != ValueChanged)
            return;
        if (Slot* s = std::exchange(disconnectOnChange, nullptr))
            s->Disconnect(source);
        if (Slot* s = std::exchange(connectOnChange, nullptr))
            s->Connect(source);
    }
};

// Counts only ValueChanged records, so connection events logged during setup do not affect the
// counts.
int ValueChangedCount(const ProbeNode& node) {
    return static_cast<int>(std::count_if(node.events.begin(), node.events.end(),
                                          [](const EventRecord& e) { return e.event == ValueChanged; }));
}

// first disconnects its own slot while source walks its consumers; second and third still get
// exactly one event each, and source keeps two consumers.
TEST(NotifyConsumers, HandlerDisconnectingItsOwnSlotDoesNotMakeOthersMissTheEvent) {
    ProbeNode source(NodeTypes::Float);
    Rewirer first;
    ProbeNode second, third;
    Slot& s1 = first.AddSlot(NodeTypes::Float, false);
    s1.Connect(&source);
    second.AddSlot(NodeTypes::Float, true).Connect(&source);
    third.AddSlot(NodeTypes::Float, false).Connect(&source);
    first.disconnectOnChange = &s1;
    first.source = &source;

    source.NotifyValueChanged();
    EXPECT_EQ(ValueChangedCount(first), 1);
    EXPECT_EQ(ValueChangedCount(second), 1);
    EXPECT_EQ(ValueChangedCount(third), 1);
    EXPECT_EQ(source.GetConsumers().size(), 2u);
}

// first's slots are multi-source and unlisted. Connecting late mid-walk appends it as the third
// consumer while second still hears once; after DestroySlot clears and removes both, the next
// notice reaches only second and source has one consumer left.
TEST(NotifyConsumers, HandlerDestroyingItsSlotOrConnectingAnotherIsSafe) {
    ProbeNode source(NodeTypes::Float);
    Rewirer first;
    ProbeNode second;
    Slot& s1 = first.AddSlot(NodeTypes::Float, true, false, false);
    s1.Connect(&source);
    Slot& late = first.AddSlot(NodeTypes::Float, true, false, false);
    second.AddSlot(NodeTypes::Float, true).Connect(&source);
    first.connectOnChange = &late;
    first.source = &source;

    source.NotifyValueChanged();
    EXPECT_EQ(ValueChangedCount(second), 1);
    ASSERT_EQ(source.GetConsumers().size(), 3u);
    EXPECT_EQ(source.GetConsumers()[2], &late);

    first.DestroySlot(&s1);
    first.DestroySlot(&late);
    source.NotifyValueChanged();
    EXPECT_EQ(ValueChangedCount(second), 2);
    EXPECT_EQ(source.GetConsumers().size(), 1u);
}

// Once source is destroyed, the single slot is empty, the multi slot keeps only other, and the
// value slot falls back to its default with the 4.0 it held. Only the multi slot's event is
// ConnectionRemoved and names the node that went; the owner ends incomplete because its single
// slot is empty.
TEST(NodeDestruction, DisconnectsEverySlotItFeeds) {
    ProbeNode owner;
    Slot& single = owner.AddSlot(NodeTypes::Float, false);
    Slot& multi = owner.AddSlot(NodeTypes::Float, true);
    ValueSlot<NodeTypes::Float>& value = owner.AddValueSlot<NodeTypes::Float>();
    value.GetDefault().SetValue(4.0f);
    auto other = std::make_unique<StaticValueNode<NodeTypes::Float>>();
    multi.Connect(other.get());

    auto source = std::make_unique<StaticValueNode<NodeTypes::Float>>(1.5f);
    single.Connect(source.get());
    multi.Connect(source.get());
    value.Connect(source.get());
    owner.events.clear();

    Node* gone = source.get();
    source.reset();

    EXPECT_EQ(single.GetConnected(), nullptr);
    EXPECT_EQ(multi.GetConnections(), std::vector<Node*>{other.get()});
    EXPECT_TRUE(value.IsDefault());
    EXPECT_EQ(value.GetDefault().GetValue(), 4.0f);
    // Consumers are released last first.
    const std::vector<EventRecord> expected = {
        {ConnectionChanged, &value, nullptr}, {ConnectionRemoved, &multi, gone}, {ConnectionChanged, &single, nullptr}};
    EXPECT_EQ(owner.events, expected);
    EXPECT_FALSE(owner.IsComplete());
}

// Never removes itself, not even when told the node is destroyed.
struct ForgetfulListener {
    int calls = 0;
    std::vector<EventRecord> seen;
    void On(NodeEvent event, Slot* slot, Node* node) {
        ++calls;
        seen.push_back({event, slot, node});
    }
};
// Removes itself from the node while handling NodeDestroyed.
struct PoliteListener {
    Node* node = nullptr;
    int calls = 0;
    void On(NodeEvent event, Slot*, Node*) {
        ++calls;
        if (event == NodeDestroyed)
            node->RemoveListener(Node::Listener::Bind<&PoliteListener::On>(this));
    }
};

// Both listeners receive exactly one NodeDestroyed, whether or not they leave during that call.
TEST(NodeDestruction, TellsEachListenerOnceEvenIfItDoesNotLeave) {
    ForgetfulListener forgetful;
    PoliteListener polite;
    {
        ProbeNode node;
        polite.node = &node;
        node.AddListener(Node::Listener::Bind<&ForgetfulListener::On>(&forgetful));
        node.AddListener(Node::Listener::Bind<&PoliteListener::On>(&polite));
    }
    EXPECT_EQ(forgetful.seen, (std::vector<EventRecord>{{NodeDestroyed, nullptr, nullptr}}));
    EXPECT_EQ(polite.calls, 1);
}

}  // namespace
