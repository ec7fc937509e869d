#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "game/hazards/BarrierList.h"
#include "game/hazards/Road.h"
#include "game/hazards/Vehical.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::RuleLevel;

// Vehicles of a road, idle or driving, by their objects (the road's children holding a Vehical).
std::vector<game::Vehical*> vehiclesOf(game::Road& road) {
  std::vector<game::Vehical*> out;
  for (size_t i = 0; i < road.object().childCount(); ++i)
    if (auto* v = road.object().child(i)->getComponent<game::Vehical>()) out.push_back(v);
  return out;
}

int driving(game::Road& road) {
  int n = 0;
  for (auto* v : vehiclesOf(road)) n += v->object().activeSelf();
  return n;
}

// Seconds (from the first frame) at which the road launched a vehicle, over `seconds`.
std::vector<double> launchTimes(RuleLevel& w, game::Road& road, double seconds, double t0) {
  std::vector<double> at;
  int seen = road.launches();
  for (int i = 0; i < int(seconds * 60); ++i) {
    w.frames(1);
    for (; seen < road.launches(); ++seen) at.push_back(w.engine().time().time - t0);
  }
  return at;
}

TEST(TrafficTest, APoolIsMadeOnTheFirstFrameIdleAtTheEntryEnd) {
  RuleLevel w("traffic");
  auto* once = w.find<game::Road>("Once Road");
  auto* reverse = w.find<game::Road>("Reverse Road");
  ASSERT_TRUE(once && reverse);
  EXPECT_EQ(vehiclesOf(*once).size(), 2u);
  EXPECT_EQ(once->Cars.size(), 2u);
  for (auto* v : vehiclesOf(*once)) {
    EXPECT_FALSE(v->object().activeSelf());
    EXPECT_EQ(v->_road.get(), once);
    EXPECT_NEAR(v->transform().position().x, w.world({-700, 0}).x, 1e-4f);
    EXPECT_GT(v->transform().localScale().x, 0);
  }
  ASSERT_EQ(vehiclesOf(*reverse).size(), 1u);
  game::Vehical* bus = vehiclesOf(*reverse)[0];
  EXPECT_NEAR(bus->transform().position().x, w.world({700, 0}).x, 1e-4f) << "a reversed road enters at its end";
  EXPECT_FLOAT_EQ(bus->transform().localScale().x, -1) << "and mirrors its vehicles";
  EXPECT_FALSE(once->carMove);
  EXPECT_EQ(once->launches(), 0);
}

TEST(TrafficTest, OneShotRoadsSendTheirFrontVehicleOnceWhenTheWalkersSetOff) {
  RuleLevel w("traffic");
  auto* once = w.find<game::Road>("Once Road");
  auto* reverse = w.find<game::Road>("Reverse Road");
  w.frames(30);
  EXPECT_EQ(once->launches(), 0) << "nothing drives before the walk";
  game::Vehical* front = once->Cars.front().get();
  w.walk("Green", RuleLevel::pacing(-500, 8));
  EXPECT_TRUE(once->carMove);
  EXPECT_EQ(once->launches(), 1) << "the first vehicle leaves at once, without the delay";
  EXPECT_TRUE(front->object().activeSelf());
  EXPECT_EQ(once->Cars.size(), 1u);

  game::Vehical* bus = vehiclesOf(*reverse)[0];
  w.seconds(0.5);
  // Halfway at half the duration; the tween plays from the frame after the launch.
  EXPECT_NEAR(front->transform().position().x, w.world({-23, 0}).x, 0.02f);
  EXPECT_NEAR(bus->transform().position().x, w.world({23, 0}).x, 0.02f) << "the bus drives right to left";
  w.seconds(3);
  EXPECT_EQ(once->launches(), 1);
  EXPECT_EQ(reverse->launches(), 1);
  EXPECT_EQ(once->Cars.size(), 2u) << "back in the pool after the far end";
  EXPECT_EQ(once->Cars.back().get(), front);
  EXPECT_FALSE(front->object().activeSelf());
  EXPECT_NEAR(front->transform().position().x, w.world({-700, 0}).x, 1e-4f);
}

TEST(TrafficTest, ALoopingRoadRunsFromTheFirstFrameAndStopsForGoodWhenItsPoolIsEmptyAtALaunch) {
  RuleLevel w("traffic");  // 2 vehicles, 1 s end to end, 0.4 s apart: too few
  auto* loop = w.find<game::Road>("Loop Road");
  EXPECT_TRUE(loop->carMove) << "started on its first frame, before any path";
  EXPECT_EQ(loop->launches(), 1);
  const double t0 = w.engine().time().time;
  std::vector<double> at = launchTimes(w, *loop, 0.6, t0);
  ASSERT_EQ(at.size(), 1u);
  // The next run starts when the first vehicle's tween plays (a frame later) and waits Delay.
  EXPECT_NEAR(at[0], 0.4 + fp::test::GameWorld::kFrame, 1.5 * fp::test::GameWorld::kFrame);
  w.seconds(1.5);                               // both vehicles are back in the pool: a second start would launch one
  w.walk("Green", RuleLevel::pacing(-500, 8));  // the level does not start it again
  at = launchTimes(w, *loop, 4, t0);
  EXPECT_TRUE(at.empty()) << "the third launch found both vehicles on the road";
  EXPECT_EQ(loop->launches(), 2);
  EXPECT_EQ(loop->Cars.size(), 2u) << "even with both back in the pool";
}

TEST(TrafficTest, ARoadWithoutVehiclesNeverDrivesAnything) {
  RuleLevel w("traffic");
  auto* empty = w.find<game::Road>("Empty Road");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->carMove);
  w.walk("Green", RuleLevel::pacing(-500, 3));
  w.seconds(2);
  EXPECT_EQ(empty->launches(), 0);
  EXPECT_TRUE(empty->Cars.empty());
  EXPECT_TRUE(vehiclesOf(*empty).empty());
}

TEST(TrafficTest, ALoopingRoadWithEnoughVehiclesLaunchesEveryDelay) {
  RuleLevel w("blocked");  // 4 vehicles, 1.4 s end to end, 0.5 s apart
  auto* road = w.find<game::Road>("Gate Road");
  const double t0 = w.engine().time().time;
  std::vector<double> at = launchTimes(w, *road, 6, t0);
  ASSERT_GE(at.size(), 10u);
  for (size_t i = 1; i < at.size(); ++i)
    EXPECT_NEAR(at[i] - at[i - 1], 0.5 + fp::test::GameWorld::kFrame, 1.5 * fp::test::GameWorld::kFrame)
        << "launch " << i;
}

// Vehicles vanish at an obstacle (here two rocks side by side, touched in one step) or at a closed
// barrier, go back to the pool once, and never reach the far end.
TEST(TrafficTest, AVehicleTakenBackOnAnObstacleOrAClosedBarrierIsQueuedOnce) {
  RuleLevel w("blocked");
  auto* rocks = w.find<game::Road>("Rock Road");
  auto* gate = w.find<game::Road>("Gate Road");
  const float rockX = w.world({100 - 40 - 85, 0}).x;  // rock face minus half a car
  const float gateX = w.world({100 - 80 - 85, 0}).x;
  const float farX = w.world({700, 0}).x;
  float furthestRocks = -1e9f, furthestGate = -1e9f;
  bool gateClosed = false;
  for (int i = 0; i < 5 * 60; ++i) {
    w.frames(1);
    if (i == 60) {  // the barrier over the gate road closes after a second of traffic through it
      w.find<game::BarrierList>("Barrier Group 1")->OpenBarrier();
      gateClosed = true;
    }
    for (auto* v : vehiclesOf(*rocks))
      if (v->object().activeSelf()) furthestRocks = std::max(furthestRocks, v->transform().position().x);
    if (gateClosed && i > 60 + 90)  // vehicles past the barrier when it closed have left by then
      for (auto* v : vehiclesOf(*gate))
        if (v->object().activeSelf()) furthestGate = std::max(furthestGate, v->transform().position().x);
    for (auto* road : {rocks, gate}) {
      std::set<game::Vehical*> queued;
      for (auto& h : road->Cars) queued.insert(h.get());
      ASSERT_EQ(queued.size(), road->Cars.size()) << "a vehicle is queued twice";
      ASSERT_EQ(int(road->Cars.size()) + driving(*road), 4) << "every vehicle is idle or driving";
    }
  }
  EXPECT_GE(rocks->launches(), 9) << "vanishing vehicles come back and drive again";
  EXPECT_LT(furthestRocks, rockX + 0.1f);
  EXPECT_LT(furthestGate, farX - 1) << "after closing, vehicles leave at the barrier";
  EXPECT_GT(furthestGate, gateX - 0.6f);
}

}  // namespace
