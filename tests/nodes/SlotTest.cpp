/*
 * Tests for Slot, the input end of a node connection, using a ProbeNode owner that records the
 * events it receives, a ListenerLog watching that owner and a LogCapture that collects log lines.
 * Each test adds slots with AddSlot, connects Pass-type source nodes and then compares three
 * things: the events of the owner and the listener, each source's consumer list and the captured
 * log text. Single-source slots report every change as ConnectionChanged with no node, while
 * multi-source slots report ConnectionAdded or ConnectionRemoved with the node involved. A refused
 * connection (wrong type, a duplicate, or null into a multi slot) returns false and logs an error
 * without changing any connections or sending events.
 */
#include "NodeProbe.h"

#include "LogCapture.h"
#include "nodes/NodesMessages.h"
#include "nodes/ValueNode.h"

#include <gtest/gtest.h>

namespace {

// Expected log texts are built with MessageLine from the same message ids the slot code uses, so
// comparisons are exact strings.
const std::string kMismatch = MessageLine(NodesMessages::SlotTypeMismatch);
const std::string kAlready = MessageLine(NodesMessages::AlreadyConnected);
const std::string kNotFound = MessageLine(NodesMessages::NotConnected);

// The owner holds the slots under test, a, b and c are interchangeable Pass-type sources, and log
// captures everything logged during the test.
struct SlotFixture : ::testing::Test {
    ProbeNode owner;
    ListenerLog listener;
    ProbeNode a{NodeTypes::Pass}, b{NodeTypes::Pass}, c{NodeTypes::Pass};
    LogCapture log;

    // The listener starts watching before any test adds a slot, so it also receives SlotAdded
    // events.
    void SetUp() override { listener.Watch(owner); }
    // Drops events caused by setup steps so a test compares only the steps under test; captured
    // log lines are kept.
    void Clear() {
        owner.events.clear();
        listener.events.clear();
    }
};

TEST_F(SlotFixture, ListedSlotIsRegisteredAndAnnouncedToOwnerAndListeners) {
    const SlotName name = MakeSlotName("Solid Pass");
    // With both trailing flags true the slot is listed by GetSlots, can be found by its name and
    // is announced; the next test sets them false.
    Slot& slot = owner.AddSlot(NodeTypes::Pass, false, true, true, name);
    EXPECT_EQ(owner.GetSlots(), std::vector<Slot*>{&slot});
    EXPECT_EQ(owner.GetSlotByName(name), &slot);
    EXPECT_EQ(slot.GetName().get(), name.get());
    EXPECT_EQ(slot.GetNameText(), "Solid Pass");
    EXPECT_EQ(slot.GetOwner(), &owner);
    // An event record holds its kind, the slot and the node; SlotAdded carries no node.
    const std::vector<EventRecord> expected = {{SlotAdded, &slot, nullptr}};
    EXPECT_EQ(owner.events, expected);
    EXPECT_EQ(listener.events, expected);
}

TEST_F(SlotFixture, PrivateSlotIsNeitherListedNorAnnouncedButReportsConnections) {
    Slot& hidden = owner.AddSlot(NodeTypes::Pass, false, false, false);
    EXPECT_TRUE(owner.GetSlots().empty());
    // An unnamed slot has a null name, and looking up null finds nothing because the slot is not
    // listed.
    EXPECT_EQ(owner.GetSlotByName(nullptr), nullptr);
    EXPECT_EQ(hidden.GetNameText(), "");
    EXPECT_TRUE(owner.events.empty());
    hidden.Connect(&a);
    // Even an unlisted, unannounced slot reports its connection changes to the owner.
    EXPECT_EQ(owner.events, (std::vector<EventRecord>{{ConnectionChanged, &hidden, nullptr}}));
}

// Names are keyed by object identity: two names with equal text are different keys. A second slot
// under the same name replaces the first in the keyed table, but both stay in the list. ClearSlots
// empties both, and an owner with no slots counts as complete.
TEST_F(SlotFixture, KeyedTableUsesNameIdentityLaterSlotReplacesAndClearSlotsEmptiesBoth) {
    const SlotName name = MakeSlotName("Mesh");
    const SlotName sameText = MakeSlotName("Mesh");
    Slot& first = owner.AddSlot(NodeTypes::Mesh, false, true, true, name);
    EXPECT_EQ(owner.GetSlotByName(sameText), nullptr) << "keyed by object, not text";
    Slot& second = owner.AddSlot(NodeTypes::Mesh, false, true, true, name);
    EXPECT_EQ(owner.GetSlotByName(name), &second);
    EXPECT_EQ(owner.GetSlots(), (std::vector<Slot*>{&first, &second}));
    owner.ClearSlots();
    EXPECT_TRUE(owner.GetSlots().empty());
    EXPECT_EQ(owner.GetSlotByName(name), nullptr);
    EXPECT_TRUE(owner.IsComplete());
}

TEST_F(SlotFixture, WrongTypeIsRefusedWithoutChangeOrEvent) {
    // The second argument selects the connection mode: false is single-source, true (next line) is
    // multi-source.
    Slot& single = owner.AddSlot(NodeTypes::Pass, false);
    Slot& multi = owner.AddSlot(NodeTypes::Pass, true);
    single.Connect(&a);
    Clear();
    StaticValueNode<NodeTypes::Float> wrong;

    // Each refusal logs one kMismatch at error level, and no consumer is added to the source.
    EXPECT_FALSE(single.Connect(&wrong));
    EXPECT_FALSE(multi.Connect(&wrong));

    EXPECT_EQ(single.GetConnected(), &a);
    EXPECT_TRUE(multi.GetConnections().empty());
    EXPECT_TRUE(wrong.GetConsumers().empty());
    EXPECT_TRUE(owner.events.empty());
    EXPECT_TRUE(listener.events.empty());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{kMismatch, kMismatch}));
    EXPECT_EQ(log.Count(LogError), 2);
}

TEST_F(SlotFixture, SlotOfTypeAnyTakesEveryType) {
    Slot& any = owner.AddSlot(NodeTypes::Any, true);
    Slot& typed = owner.AddSlot(NodeTypes::Pass, true);
    std::vector<std::unique_ptr<ProbeNode>> nodes;
    // A ProbeNode of each listed type is connected to the Any slot, while the Pass-typed slot
    // accepts only Pass.
    for (NodeType type : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17}) {
        EXPECT_TRUE(any.Accepts(type)) << type;
        EXPECT_EQ(typed.Accepts(type), type == NodeTypes::Pass) << type;
        nodes.push_back(std::make_unique<ProbeNode>(type));
        EXPECT_TRUE(any.Connect(nodes.back().get())) << type;
    }
    EXPECT_EQ(any.GetConnections().size(), nodes.size());
    EXPECT_TRUE(log.Lines().empty());
    // Detaches every source silently before the local nodes vector goes out of scope.
    any.DisconnectAll(false);
}

TEST_F(SlotFixture, SingleSourceConnectReplaceAndClear) {
    Slot& slot = owner.AddSlot(NodeTypes::Pass, false);
    Clear();
    const EventRecord changed{ConnectionChanged, &slot, nullptr};

    EXPECT_TRUE(slot.Connect(&a));
    EXPECT_EQ(slot.GetConnected(), &a);
    EXPECT_EQ(a.GetConsumers(), std::vector<Slot*>{&slot});

    // Reconnecting the current source succeeds but adds no event and no second consumer entry.
    EXPECT_TRUE(slot.Connect(&a)) << "same source again";
    EXPECT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(a.GetConsumers().size(), 1u);

    // Replacing the source removes the slot from a's consumers.
    EXPECT_TRUE(slot.Connect(&b));
    EXPECT_TRUE(a.GetConsumers().empty());
    EXPECT_EQ(b.GetConsumers(), std::vector<Slot*>{&slot});

    // Null clears a single-source slot and counts as a successful change.
    EXPECT_TRUE(slot.Connect(nullptr));
    EXPECT_EQ(slot.GetConnected(), nullptr);
    EXPECT_TRUE(b.GetConsumers().empty());

    // Three changes: to a, to b and to null; the repeated connect to a is not among them.
    EXPECT_EQ(owner.events, (std::vector<EventRecord>{changed, changed, changed}));
    EXPECT_EQ(listener.events, owner.events);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SlotFixture, SingleSourceDisconnectClearsWhateverNodeIsNamed) {
    Slot& slot = owner.AddSlot(NodeTypes::Pass, false);
    slot.Connect(&a);
    Clear();
    // A single-source Disconnect ignores which node is named: c was never connected, yet a is
    // dropped and nothing is logged.
    slot.Disconnect(&c);
    EXPECT_EQ(slot.GetConnected(), nullptr);
    EXPECT_TRUE(a.GetConsumers().empty());
    EXPECT_EQ(owner.events, (std::vector<EventRecord>{{ConnectionChanged, &slot, nullptr}}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SlotFixture, MultiSourceKeepsOrderRefusesDuplicatesAndReportsMissingNodes) {
    Slot& slot = owner.AddSlot(NodeTypes::Pass, true);
    Clear();

    EXPECT_TRUE(slot.Connect(&a));
    EXPECT_TRUE(slot.Connect(&b));
    EXPECT_TRUE(slot.Connect(&c));
    // A duplicate is refused with kAlready, and a keeps a single consumer entry.
    EXPECT_FALSE(slot.Connect(&a));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{kAlready});
    EXPECT_EQ(a.GetConsumers().size(), 1u);

    slot.Disconnect(&b);
    EXPECT_EQ(slot.GetConnections(), (std::vector<Node*>{&a, &c}));
    EXPECT_TRUE(b.GetConsumers().empty());

    // Removing b a second time logs kNotFound, changes nothing and sends no event, as the expected
    // list below shows.
    slot.Disconnect(&b);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{kAlready, kNotFound}));
    EXPECT_EQ(slot.GetConnections(), (std::vector<Node*>{&a, &c}));

    const std::vector<EventRecord> expected = {{ConnectionAdded, &slot, &a},
                                               {ConnectionAdded, &slot, &b},
                                               {ConnectionAdded, &slot, &c},
                                               {ConnectionRemoved, &slot, &b}};
    EXPECT_EQ(owner.events, expected);
    EXPECT_EQ(listener.events, expected);
}

TEST_F(SlotFixture, MultiSourceRefusesNullWithoutEvent) {
    Slot& slot = owner.AddSlot(NodeTypes::Pass, true);
    Clear();
    // A null source is refused by a multi-source slot, and no event is sent.
    EXPECT_FALSE(slot.Connect(nullptr));
    EXPECT_TRUE(slot.GetConnections().empty());
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(SlotFixture, DisconnectAllAnnouncesEvenWhenEmptyOnlyIfAsked) {
    Slot& single = owner.AddSlot(NodeTypes::Pass, false);
    Slot& multi = owner.AddSlot(NodeTypes::Pass, true);
    Clear();

    // When asked to announce, even empty slots send an event: ConnectionChanged from the single
    // slot and ConnectionsCleared from the multi slot.
    single.DisconnectAll(true);
    multi.DisconnectAll(true);
    EXPECT_EQ(owner.events,
              (std::vector<EventRecord>{{ConnectionChanged, &single, nullptr}, {ConnectionsCleared, &multi, nullptr}}));

    single.Connect(&a);
    multi.Connect(&a);
    multi.Connect(&b);
    Clear();
    // Unannounced, the sources are detached from both sides with no events.
    single.DisconnectAll(false);
    multi.DisconnectAll(false);
    EXPECT_TRUE(owner.events.empty());
    EXPECT_EQ(single.GetConnected(), nullptr);
    EXPECT_TRUE(multi.GetConnections().empty());
    EXPECT_TRUE(a.GetConsumers().empty());
    EXPECT_TRUE(b.GetConsumers().empty());
}

TEST_F(SlotFixture, DestroyedSlotLeavesItsSourcesQuietly) {
    Slot& single = owner.AddSlot(NodeTypes::Pass, false);
    Slot& multi = owner.AddSlot(NodeTypes::Pass, true);
    single.Connect(&a);
    multi.Connect(&a);
    multi.Connect(&b);
    Clear();
    // Destroying a slot detaches its sources for both modes without notifying the owner.
    owner.DestroySlot(&single);
    owner.DestroySlot(&multi);
    EXPECT_TRUE(a.GetConsumers().empty());
    EXPECT_TRUE(b.GetConsumers().empty());
    EXPECT_TRUE(owner.events.empty());
}

// AddConsumer keeps duplicates, so x appears three times; one RemoveConsumer call removes all
// three entries.
TEST(Consumers, RemoveConsumerDropsEveryOccurrenceAndKeepsTheRestInOrder) {
    ProbeNode node, owner;
    Slot& x = owner.AddSlot(NodeTypes::Pass, true);
    Slot& y = owner.AddSlot(NodeTypes::Pass, true);
    Slot& z = owner.AddSlot(NodeTypes::Pass, true);
    for (Slot* s : {&x, &y, &x, &z, &x})
        node.AddConsumer(s);
    node.RemoveConsumer(&x);
    EXPECT_EQ(node.GetConsumers(), (std::vector<Slot*>{&y, &z}));
    // Emptying the consumer list leaves node with no entries pointing into owner's slots; owner,
    // as the later-declared local, is destroyed first.
    node.RemoveConsumer(&y);
    node.RemoveConsumer(&z);
}

}  // namespace
