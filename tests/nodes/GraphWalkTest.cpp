// Walks over graphs a document may build: cycles, dense graphs and long
// chains, through notification, evaluation and destruction.

#include "LogCapture.h"
#include "NodeProbe.h"

#include "nodes/NodesMessages.h"
#include "nodes/Slot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Hands every ValueChanged on, whether or not anything was up to date, as the
// render nodes do with RenderChanged.
class Relay : public Node {
public:
    Relay() : Node(NodeTypes::Drawable), input(NodeTypes::Any, this, nullptr, true, true, true) {}
    void OnSlotEvent(NodeEvent event, Slot*, Node*) override {
        if (event == ValueChanged) {
            ++heard;
            NotifyConsumers(ValueChanged, nullptr);
        }
    }
    Slot input;  // multi-source: the relays this one hears from
    int heard = 0;
};

int CountStartingWith(const LogCapture& log, const std::string& start) {
    int n = 0;
    for (const auto& line : log.Texts())
        n += line.rfind(start, 0) == 0 ? 1 : 0;
    return n;
}

}  // namespace

TEST(GraphWalk, ANotificationAroundACycleEndsAndTheCycleIsReportedOnce) {
    Relay a, b, c;
    a.SetName("a");
    b.SetName("b");
    ASSERT_TRUE(b.input.Connect(&a));
    ASSERT_TRUE(c.input.Connect(&b));
    ASSERT_TRUE(a.input.Connect(&c));
    LogCapture log;
    a.NotifyValueChanged();
    EXPECT_EQ(a.heard, 1);
    EXPECT_EQ(b.heard, 1);
    EXPECT_EQ(c.heard, 1);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{MessageLine(NodesMessages::CycleInNotify,
                                                   "node \"a\" -> node \"b\" -> node (unnamed) -> node \"a\"")});
    c.NotifyValueChanged();  // the same cycle, met from elsewhere
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(a.heard, 2);
}

// Every relay of a level hears every relay of the level above: 2^40 paths,
// walked once per node.
TEST(GraphWalk, ADenseGraphCostsItsEdgesNotItsPaths) {
    constexpr int Levels = 40;
    std::vector<std::unique_ptr<Relay>> relays;
    for (int i = 0; i < 2 * Levels; ++i)
        relays.push_back(std::make_unique<Relay>());
    for (int level = 1; level < Levels; ++level)
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                ASSERT_TRUE(relays[2 * level + i]->input.Connect(relays[2 * (level - 1) + j].get()));
    const std::uint64_t before = Node::DeliveredEvents();
    relays[0]->NotifyValueChanged();
    EXPECT_LE(Node::DeliveredEvents() - before, 4u * Levels);
    EXPECT_EQ(relays.back()->heard, 2) << "once from each of its two sources";
}

// Far deeper than any native stack could follow by recursion.
TEST(GraphWalk, ALongChainIsNotifiedEvaluatedAndDestroyedWithoutNativeStack) {
    constexpr int Length = 300000;
    std::vector<std::unique_ptr<ProbeNode>> chain;
    chain.reserve(Length);
    for (int i = 0; i < Length; ++i) {
        chain.push_back(std::make_unique<ProbeNode>(NodeTypes::Float));
        chain.back()->record = false;
    }
    for (int i = 0; i + 1 < Length; ++i)
        ASSERT_TRUE(chain[i]->AddSlot(NodeTypes::Float, false).Connect(chain[i + 1].get()));
    chain.front()->Evaluate();
    EXPECT_EQ(chain.back()->operated, 1);
    EXPECT_TRUE(chain.front()->IsUpToDate());

    const std::uint64_t before = Node::DeliveredEvents();
    chain.back()->NotifyValueChanged();
    EXPECT_EQ(Node::DeliveredEvents() - before, static_cast<std::uint64_t>(Length - 1));
    EXPECT_FALSE(chain.front()->IsUpToDate());
    chain.front()->Evaluate();
    EXPECT_EQ(chain.front()->operated, 2);
    // Destroyed from the source end: each destruction is heard one step down.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        it->reset();
}

TEST(GraphWalk, AnEvaluationCycleOperatesEachNodeOnceAndIsReportedOnce) {
    ProbeNode a(NodeTypes::Float), b(NodeTypes::Float);
    a.SetName("a");
    b.SetName("b");
    Slot& fromB = a.AddSlot(NodeTypes::Float, false);
    Slot& fromA = b.AddSlot(NodeTypes::Float, false);
    ASSERT_TRUE(fromB.Connect(&b));
    LogCapture log;
    ASSERT_TRUE(fromA.Connect(&a));  // out of date all round: nothing travels
    a.Evaluate();
    EXPECT_EQ(a.operated, 1);
    EXPECT_EQ(b.operated, 1);
    EXPECT_EQ(CountStartingWith(log, MessageLine(NodesMessages::CycleInEvaluate, "")), 1)
        << ::testing::PrintToString(log.Texts());
    a.MarkOutOfDate();
    b.MarkOutOfDate();
    a.Evaluate();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(a.operated, 2);
}

// A handler that destroys a node the walk has yet to reach: the walk goes on
// without it.
TEST(GraphWalk, ANodeDestroyedDuringAWalkDropsOutOfIt) {
    struct Destroyer : Relay {
        std::unique_ptr<Relay>* victim = nullptr;
        void OnSlotEvent(NodeEvent event, Slot* slot, Node* node) override {
            if (victim != nullptr)
                victim->reset();
            Relay::OnSlotEvent(event, slot, node);
        }
    };
    Relay source;
    Destroyer first;
    auto second = std::make_unique<Relay>();
    Relay last;
    ASSERT_TRUE(first.input.Connect(&source));
    ASSERT_TRUE(second->input.Connect(&first));
    ASSERT_TRUE(last.input.Connect(second.get()));
    ASSERT_TRUE(last.input.Connect(&first));
    first.victim = &second;
    source.NotifyValueChanged();
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(last.heard, 1);
}
