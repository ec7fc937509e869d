// Delayed calls: dropped with their component, and run in due order within a frame.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace fp::test {
namespace {

class Caller : public Component {};

class Invokes : public EngineTest {
 protected:
  // The members are built in this order, after the engine in the base class, and anew for each
  // test. So a is older than b, and both are awake before a test body runs.
  Caller* a = engine.createObject("a")->addComponent<Caller>();
  Caller* b = engine.createObject("b")->addComponent<Caller>();
  std::vector<std::string> ran;
};

TEST_F(Invokes, DroppedWhenTheComponentIsDestroyedBeforeTheyAreDue) {
  a->invoke(0.05f, [&] { ran.push_back("a"); });
  b->invoke(0.05f, [&] { ran.push_back("b"); });
  engine.destroy(a);
  // 10 frames of 0.02 s make 0.2 s, four times the delay. That b's call ran shows that a's had its
  // chance and was dropped.
  engine.runFrames(10, 0.02f);
  EXPECT_EQ(ran, std::vector<std::string>{"b"});
  // The dropped call must also leave the queue, not sit there unrun.
  EXPECT_EQ(engine.pendingInvokes(), 0u);
}

TEST_F(Invokes, DroppedWhenTheObjectIsDestroyed) {
  a->invoke(0.05f, [&] { ran.push_back("a"); });
  engine.destroy(&a->object());
  engine.runFrames(10, 0.02f);
  EXPECT_TRUE(ran.empty());
}

TEST_F(Invokes, DroppedWhenCancelledByAnEarlierCallOfTheSameFrame) {
  // This call is due first, at 0.01 against 0.02, so it runs while b's is already due in the same
  // frame. The cancelled call must be checked right before it would run; a list fixed at the start
  // of the frame would still run it.
  a->invoke(0.01f, [&] {
    ran.push_back("a");
    b->cancelInvokes();
  });
  b->invoke(0.02f, [&] { ran.push_back("b"); });
  engine.runFrames(3, 0.05f);  // both are due in frame 0
  EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

struct OrderCase {
  const char* name;
  float first, second;  // delays, in the order the calls are made
  std::vector<std::string> expected;
};

class InvokeOrder : public Invokes, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(InvokeOrder, TwoCallsDueInTheSameFrameRunEarliestDueFirstThenInCallOrder) {
  const OrderCase& k = GetParam();
  // The younger component b makes the first call. In the case of equal delays this shows that ties
  // follow the order of the calls, not the age of the components.
  b->invoke(k.first, [&] { ran.push_back("first"); });
  a->invoke(k.second, [&] { ran.push_back("second"); });
  // One frame of 0.1 s covers the delays 0.02, 0.05 and 0.08 but not 0.5.
  engine.runFrame(0.1f);
  EXPECT_EQ(ran, k.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, InvokeOrder,
                         ::testing::Values(OrderCase{"sameDelay", 0.05f, 0.05f, {"first", "second"}},
                                           OrderCase{"laterMadeDueEarlier", 0.08f, 0.02f, {"second", "first"}},
                                           OrderCase{"earlierMadeDueEarlier", 0.02f, 0.08f, {"first", "second"}},
                                           OrderCase{"oneNotYetDue", 0.05f, 0.5f, {"first"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Invokes, ACallMadeByACallWaitsForALaterFrame) {
  // With a delay of 0 the inner call is due at once. If the same frame took it, a call that keeps
  // renewing itself would never let the frame end.
  a->invoke(0, [&] {
    ran.push_back("outer");
    a->invoke(0, [&] { ran.push_back("inner"); });
  });
  engine.runFrame(0.02f);
  EXPECT_EQ(ran, std::vector<std::string>{"outer"});
  engine.runFrame(0.02f);
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(Invokes, SurviveDeactivationOfTheObject) {
  a->invoke(0.05f, [&] { ran.push_back("a"); });
  a->object().setActive(false);
  engine.runFrames(5, 0.02f);
  EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace fp::test
