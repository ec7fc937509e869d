/*
 * Checks when the engine calls a component's hooks, by comparing the full order of events with the
 * expected one. Each Probe adds its label and the hook's name to one shared list, and the tests
 * drive time by hand with frames of a chosen length. Object changes, destruction, delayed calls,
 * scene replacement and lookups are then judged by that list, by handles and by counters. The list
 * is shared by all the tests, so it is cleared before each one, and add() clears it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace {

// Global, so the events outlive the Probes that wrote them and can be read after a Probe is
// destroyed.
std::vector<std::string> g_events;

class Probe : public fp::Component {
 public:
  std::string label = "p";
  // Runs after the update event is recorded, so whatever it causes shows up later in the list than
  // the update itself.
  std::function<void(Probe&)> onUpdate;
  void awake() override { g_events.push_back(label + ".awake"); }
  void onEnable() override { g_events.push_back(label + ".enable"); }
  void start() override { g_events.push_back(label + ".start"); }
  void update() override {
    g_events.push_back(label + ".update");
    if (onUpdate) onUpdate(*this);
  }
  void lateUpdate() override { g_events.push_back(label + ".late"); }
  void onDisable() override { g_events.push_back(label + ".disable"); }
  void onDestroy() override { g_events.push_back(label + ".destroy"); }
};

class Quiet : public fp::Component {};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  fp::Engine engine;
  // Clears the whole list, not just the new Probe's events. Add all Probes before the part of a
  // test whose events matter; a test that wants to see awake and enable must call addComponent()
  // itself.
  Probe* add(fp::SceneObject* o, std::string label) {
    auto* p = o->addComponent<Probe>();
    g_events.clear();  // awake/enable ran inside addComponent with the default label
    p->label = std::move(label);
    return p;
  }
};

TEST_F(LifecycleTest, FirstFrameOrderIsAwakeEnableStartUpdateLate) {
  auto* o = engine.createObject("a");
  o->addComponent<Probe>();
  // Both hooks ran inside addComponent(), before any frame.
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.awake", "p.enable"}));
  engine.runFrame(0.016f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.awake", "p.enable", "p.start", "p.update", "p.late"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnlyWhenActivated) {
  auto* o = engine.createObject("a");
  o->setActive(false);
  o->addComponent<Probe>();
  engine.runFrame(0.016f);
  EXPECT_TRUE(g_events.empty());
  o->setActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.awake", "p.enable"}));
  o->setActive(false);
  EXPECT_EQ(g_events.back(), "p.disable");
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  auto* o = engine.createObject("spawner");
  auto* p = add(o, "s");
  bool spawned = false;
  p->onUpdate = [&](Probe&) {
    // The hook runs in both frames, so this guard keeps the second one from making another child.
    if (spawned) return;
    spawned = true;
    auto* child = engine.createObject("child");
    auto* c = child->addComponent<Probe>();
    // The label is set after addComponent() has returned. That is why the awake and enable of this
    // Probe appear as "p" in the first trace and its later events as "c".
    c->label = "c";
  };
  engine.runFrame(0.016f);
  // The new component is awake but neither started nor updated in the frame that made it.
  EXPECT_EQ(g_events, (std::vector<std::string>{"s.start", "s.update", "p.awake", "p.enable", "s.late"}));
  g_events.clear();
  engine.runFrame(0.016f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.start", "s.update", "c.update", "s.late", "c.late"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  auto* a = engine.createObject("a");
  auto* pa = add(a, "a");
  auto* b = engine.createObject("b");
  add(b, "b");
  fp::Handle<fp::SceneObject> hb(b);
  // Destroys b from a's update, before b has had its own update in this frame, which is the case
  // that tells deferred from immediate destruction.
  pa->onUpdate = [&](Probe&) { engine.destroy(hb.get()); };
  engine.runFrame(0.016f);
  // b still updates and late-updates in the frame it was destroyed in; then it goes.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late",
                                                "b.disable", "b.destroy"}));
  EXPECT_FALSE(hb);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndEmptiesTheirHandles) {
  auto* parent = engine.createObject("parent");
  auto* child = engine.createObject("child", parent);
  auto* comp = child->addComponent<Quiet>();
  fp::Handle<fp::SceneObject> hc(child);
  // The component's handle is checked as well as the child's: destroying the parent must reach the
  // components of its descendants.
  fp::Handle<Quiet> hq(comp);
  engine.destroy(parent);
  EXPECT_TRUE(hc);  // not before the frame ends
  engine.runFrame(0.016f);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hq);
}

TEST_F(LifecycleTest, HandleToDestroyedObjectStaysEmptyWhenItsSlotIsReused) {
  auto* a = engine.createObject("a");
  fp::Handle<fp::SceneObject> ha(a);
  engine.destroyImmediate(a);
  auto* b = engine.createObject("b");  // likely takes the freed slot
  EXPECT_FALSE(ha);
  EXPECT_EQ(fp::Handle<fp::SceneObject>(b).get(), b);
}

TEST_F(LifecycleTest, DisablingComponentStopsUpdatesButNotDelayedCalls) {
  auto* o = engine.createObject("a");
  auto* p = add(o, "a");
  int calls = 0;
  p->invoke(0.05f, [&] { ++calls; });
  engine.runFrame(0.016f);
  p->setEnabled(false);
  g_events.clear();
  // Time goes from 0.016 to 0.096 s in these five frames, so the delay of 0.05 s ends in the third
  // of them, with the component already disabled.
  engine.runFrames(5, 0.016f);
  EXPECT_EQ(g_events, (std::vector<std::string>{}));
  EXPECT_EQ(calls, 1);
}

TEST_F(LifecycleTest, DelayedCallIsDroppedWithItsComponent) {
  auto* o = engine.createObject("a");
  auto* q = o->addComponent<Quiet>();
  int calls = 0;
  q->invoke(0.1f, [&] { ++calls; });
  engine.destroy(q);
  // 20 frames of 0.016 s make 0.32 s, well past the delay of 0.1 s, so the call was dropped and is
  // not merely late.
  engine.runFrames(20, 0.016f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine.pendingInvokes(), 0u);
}

TEST_F(LifecycleTest, DelayedCallRunsOnTheFirstFrameAtOrPastItsDelay) {
  auto* q = engine.createObject("a")->addComponent<Quiet>();
  // -1 stands for "never ran", since frame numbers start at 0.
  long ranAt = -1;
  q->invoke(0.1f, [&] { ranAt = engine.time().frameCount; });
  engine.runFrames(10, 0.02f);
  // 0.1 s at 0.02 s frames: frame 4 ends at 0.10 (frames count from 0).
  EXPECT_EQ(ranAt, 4);
}

TEST_F(LifecycleTest, DelayShorterThanAFrameEndsAtTheNextFrame) {
  auto* q = engine.createObject("a")->addComponent<Quiet>();
  // This is frame 0. It moves the clock on, so the tiny delay is added to a time above zero, and
  // frame 1 is the first that can run the call.
  engine.runFrame(0.016f);
  long ranAt = -1;
  q->invoke(1e-7f, [&] { ranAt = engine.time().frameCount; });
  engine.runFrames(3, 0.016f);
  EXPECT_EQ(ranAt, 1);
}

TEST_F(LifecycleTest, TimeScaleZeroHoldsScaledDelays) {
  auto* q = engine.createObject("a")->addComponent<Quiet>();
  int calls = 0;
  q->invoke(0.05f, [&] { ++calls; });
  engine.setTimeScale(0);
  // 30 frames would be 0.48 s at normal speed, far more than the delay, but none of it counts
  // while the scale is 0.
  engine.runFrames(30, 0.016f);
  EXPECT_EQ(calls, 0);
  engine.setTimeScale(1);
  // 4 * 0.016 = 0.064 s, just enough for the full delay of 0.05 s to pass after the scale is back
  // at 1.
  engine.runFrames(4, 0.016f);
  EXPECT_EQ(calls, 1);
}

TEST_F(LifecycleTest, SurvivorsKeepLivingAcrossSceneReplacement) {
  auto* keep = engine.createObject("keep");
  add(keep, "k");
  auto* lose = engine.createObject("lose");
  add(lose, "l");
  engine.dontDestroyOnLoad(keep);
  fp::Handle<fp::SceneObject> hk(keep), hl(lose);
  // Unlike destroy(), this takes effect within the call: the handles and events are checked
  // straight after it, with no frame in between.
  engine.replaceActiveScene("Next", 1);
  EXPECT_TRUE(hk);
  EXPECT_FALSE(hl);
  // The kept Probe has no events at all, so it was carried over without being disabled and enabled
  // again.
  EXPECT_EQ(g_events, (std::vector<std::string>{"l.disable", "l.destroy"}));
  EXPECT_EQ(engine.findObject("keep"), keep);
}

TEST_F(LifecycleTest, LookupsSkipInactiveObjects) {
  auto* a = engine.createObject("a");
  a->setTag("Player");
  auto* b = engine.createObject("b", a);
  b->addComponent<Quiet>();
  EXPECT_EQ(engine.findWithTag("Player"), a);
  EXPECT_NE(engine.findObjectOfType<Quiet>(), nullptr);
  // Just a is switched off. Quiet sits on its child b, so the failed type lookup below shows that
  // the whole chain of parents counts.
  a->setActive(false);
  EXPECT_EQ(engine.findWithTag("Player"), nullptr);
  EXPECT_EQ(engine.findObjectOfType<Quiet>(), nullptr);
  // The argument true takes in inactive objects, which proves that the component still exists and
  // was merely skipped by the lookups above.
  EXPECT_NE(a->getComponentInChildren<Quiet>(true), nullptr);
}

}  // namespace
