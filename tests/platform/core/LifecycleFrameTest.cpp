// Lifecycle order for objects created, activated, reparented and destroyed while a frame runs.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace fp::test {
namespace {

using Trace = std::vector<std::string>;
class LifecycleFrame : public EngineTest {};

TEST_F(LifecycleFrame, ActivatedDuringUpdateWakesAtOnceAndStartsNextFrame) {
  auto* sleeper = engine.createObject("sleeper");
  sleeper->setActive(false);
  addRecorder(sleeper, "b");
  auto* a = addRecorder(engine.createObject("a"), "a");
  // The sleeper is switched on in the middle of the update phase, after its Recorder was added
  // without waking.
  a->onUpdate = [&](Recorder&) { sleeper->setActive(true); };
  EXPECT_EQ(take(), (Trace{"a.awake", "a.enable"}));
  frame();
  // b wakes inside setActive(), so its two events stand between a's update and a's late update. It
  // gets no start, update or late update in this frame.
  EXPECT_EQ(take(), (Trace{"a.start", "a.update", "b.awake", "b.enable", "a.late"}));
  a->onUpdate = nullptr;
  frame();
  // Starts that were left waiting come before any update of the new frame.
  EXPECT_EQ(take(), (Trace{"b.start", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(LifecycleFrame, CreatedInStartIsStartedAndUpdatedInTheSameFrame) {
  auto* a = addRecorder(engine.createObject("a"), "a");
  take();
  // Components made while starts are running still join that same round of starts, unlike those
  // made in an update or a late update, which wait a frame.
  a->onStart = [&](Recorder&) { addRecorder(engine.createObject("made"), "m"); };
  frame();
  EXPECT_EQ(take(), (Trace{"a.start", "m.awake", "m.enable", "m.start", "a.update", "m.update", "a.late", "m.late"}));
}

TEST_F(LifecycleFrame, CreatedInLateUpdateStartsNextFrame) {
  auto* a = addRecorder(engine.createObject("a"), "a");
  take();
  a->onLate = [&](Recorder& r) {
    r.onLate = nullptr;
    addRecorder(engine.createObject("made"), "m");
  };
  frame();
  EXPECT_EQ(take(), (Trace{"a.start", "a.update", "a.late", "m.awake", "m.enable"}));
  frame();
  EXPECT_EQ(take(), (Trace{"m.start", "a.update", "m.update", "a.late", "m.late"}));
}

TEST_F(LifecycleFrame, CreatedAndDestroyedInOneUpdateNeverStarts) {
  auto* a = addRecorder(engine.createObject("a"), "a");
  take();
  // A handle, not a pointer, so the test can ask after the frame whether the object is gone
  // without touching freed memory.
  Handle<SceneObject> made;
  a->onUpdate = [&](Recorder& r) {
    r.onUpdate = nullptr;
    made = engine.createObject("made");
    addRecorder(made.get(), "m");
    engine.destroy(made.get());
  };
  frame();
  // The object is awake at once and lives to the end of the frame, so it gets its disable and
  // destroy. It is gone before the next round of starts, so it never gets start, update or late.
  EXPECT_EQ(take(), (Trace{"a.start", "a.update", "m.awake", "m.enable", "a.late", "m.disable", "m.destroy"}));
  EXPECT_FALSE(made);
  frame();
  EXPECT_EQ(take(), (Trace{"a.update", "a.late"}));
}

TEST_F(LifecycleFrame, DestroyDuringStartIsDeferredToTheEndOfTheFrame) {
  auto* a = addRecorder(engine.createObject("a"), "a");
  auto* b = addRecorder(engine.createObject("b"), "b");
  take();
  a->onStart = [&](Recorder&) {
    engine.destroy(&a->object());
    engine.destroy(&b->object());
  };
  frame();
  // b was destroyed before its start: it still starts, because it lives until the frame ends.
  // Separate roots go one after the other, in the order they were destroyed.
  EXPECT_EQ(take(), (Trace{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late", "a.disable", "a.destroy",
                           "b.disable", "b.destroy"}));
  EXPECT_TRUE(engine.activeScene().roots().empty());
}

TEST_F(LifecycleFrame, DestroyingAComponentKeepsItsObjectAndSiblings) {
  auto* o = engine.createObject("o");
  auto* first = addRecorder(o, "x");
  addRecorder(o, "y");
  Handle<Recorder> hx(first);
  frame();
  take();
  engine.destroy(first);
  engine.destroy(first);  // twice is harmless
  frame();
  // Two calls to destroy() give one disable and one destroy, and the component still has its
  // updates in its last frame.
  EXPECT_EQ(take(), (Trace{"x.update", "y.update", "x.late", "y.late", "x.disable", "x.destroy"}));
  EXPECT_FALSE(hx);
  ASSERT_EQ(o->components().size(), 1u);
  EXPECT_EQ(o->getComponent<Recorder>()->label, "y");
  frame();
  EXPECT_EQ(take(), (Trace{"y.update", "y.late"}));
}

// Components that keep no update of their own sit between ones that do; once the frame's
// destructions close the gaps, each keeps being called for exactly its own hooks.
class UpdateOnly : public Component {
 public:
  int updates = 0;
  void update() override { ++updates; }
};
class LateOnly : public Component {
 public:
  int lates = 0;
  void lateUpdate() override { ++lates; }
};
class Quiet : public Component {};

// The order on the object is update, quiet, late, quiet, update. Taking out the first moves all
// the others down by one, so a record of who has which hook that did not move with them would call
// the wrong components.
TEST_F(LifecycleFrame, DestructionsKeepEachComponentsHooksInPlace) {
  auto* o = engine.createObject("o");
  auto* gone = o->addComponent<UpdateOnly>();
  o->addComponent<Quiet>();
  auto* late = o->addComponent<LateOnly>();
  o->addComponent<Quiet>();
  auto* upd = o->addComponent<UpdateOnly>();
  frame();  // the base no-ops run once and are skipped from then on
  engine.destroy(gone);
  frame();
  for (int i = 0; i < 3; ++i) frame();
  // One frame before the destruction, the frame it happened in and three after it make 5. A lower
  // number would mean that a hook was lost when the gap closed.
  EXPECT_EQ(upd->updates, 5);
  EXPECT_EQ(late->lates, 5);
  auto* added = o->addComponent<UpdateOnly>();  // woken after the gaps closed
  frame();
  // Added between frames, the component starts and updates in the very next one.
  EXPECT_EQ(added->updates, 1);
  EXPECT_EQ(upd->updates, 6);
  EXPECT_EQ(late->lates, 6);
}

TEST_F(LifecycleFrame, ComponentsAddedToAnInactiveObjectWakeOnActivationIfEnabled) {
  auto* parent = engine.createObject("parent");
  auto* child = engine.createObject("child", parent);
  parent->setActive(false);
  auto* on = addRecorder(child, "on");
  // The last argument leaves this Recorder disabled, so it has two reasons to sleep: its own
  // switch and the inactive parent.
  auto* off = addRecorder(child, "off", false);
  frame();
  EXPECT_EQ(take(), Trace{});
  EXPECT_FALSE(on->isActiveAndEnabled());
  parent->setActive(true);
  // Activating the parent reaches down to the child, but wakes just the component that is enabled.
  EXPECT_EQ(take(), (Trace{"on.awake", "on.enable"}));
  off->setEnabled(true);
  // The first awake waits for both conditions and then runs inside setEnabled(), not at the next
  // frame.
  EXPECT_EQ(take(), (Trace{"off.awake", "off.enable"}));
  frame();
  EXPECT_EQ(take(), (Trace{"on.start", "off.start", "on.update", "off.update", "on.late", "off.late"}));
}

TEST_F(LifecycleFrame, ReactivationEnablesAgainButNeverWakesOrStartsTwice) {
  auto* o = engine.createObject("o");
  addRecorder(o, "r");
  frame();
  o->setActive(false);
  o->setActive(true);
  frame();
  // The pair of switches between the frames gives one disable and one enable at once. No second
  // awake or start follows; the component goes straight on to its next update.
  EXPECT_EQ(take(), (Trace{"r.awake", "r.enable", "r.start", "r.update", "r.late", "r.disable", "r.enable", "r.update",
                           "r.late"}));
}

TEST_F(LifecycleFrame, DestroyingATreeDisablesEverythingThenDestroysParentFirst) {
  auto* p = engine.createObject("p");
  auto* c = engine.createObject("c", p);
  auto* g = engine.createObject("g", c);
  addRecorder(p, "p1");
  addRecorder(p, "p2");
  addRecorder(c, "c");
  addRecorder(g, "g");
  auto* sleeping = engine.createObject("s", p);
  sleeping->setActive(false);
  addRecorder(sleeping, "s");  // never woken: gets neither hook
  take();
  engine.destroy(p);
  frame();
  Trace t = take();
  // The trace first holds start, update and late update of the four awake Recorders, twelve events
  // that do not matter here. The last eight are four disables and four destroys. All disables come
  // first, so no component is destroyed while another in the tree is still enabled.
  Trace tail(t.end() - 8, t.end());
  EXPECT_EQ(tail, (Trace{"p1.disable", "p2.disable", "c.disable", "g.disable", "p1.destroy", "p2.destroy", "c.destroy",
                         "g.destroy"}));
}

TEST_F(LifecycleFrame, DestroyingAnInactiveObjectSkipsOnDisableOfAwokenComponents) {
  auto* o = engine.createObject("o");
  addRecorder(o, "r");
  frame();
  o->setActive(false);
  take();
  engine.destroy(o);
  frame();
  // onDisable already ran in setActive(false), and take() cleared it. It must not run twice, so
  // just onDestroy is left.
  EXPECT_EQ(take(), Trace{"r.destroy"});
}

// One move from parent to parent. wokenBefore says whether the child's component was awake before
// the move, which decides between awake with enable and enable alone.
struct ReparentCase {
  const char* name;
  bool fromActive, toActive, wokenBefore;
  Trace expected;
};

class Reparent : public EngineTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(Reparent, SetParentChangesActiveInHierarchyAndCallsTheHooks) {
  const ReparentCase& k = GetParam();
  auto* from = engine.createObject("from");
  auto* to = engine.createObject("to");
  auto* child = engine.createObject("child", from);
  // The order decides whether the component wakes. Switching the old parent off before the
  // Recorder is added keeps it asleep; otherwise it wakes first and the parent is then set to
  // fromActive. fromActive is read only in that second case.
  if (!k.wokenBefore) from->setActive(false);
  addRecorder(child, "c");
  if (k.wokenBefore) from->setActive(k.fromActive);
  to->setActive(k.toActive);
  // Throws away the events of the set-up, so that the trace below holds what setParent() itself
  // caused.
  take();
  child->setParent(to);
  EXPECT_EQ(child->parent(), to);
  EXPECT_EQ(child->activeInHierarchy(), k.toActive);
  EXPECT_EQ(take(), k.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reparent,
    ::testing::Values(ReparentCase{"activeToInactive", true, false, true, {"c.disable"}},
                      ReparentCase{"inactiveToActive", false, true, true, {"c.enable"}},
                      ReparentCase{"neverWokenToActive", false, true, false, {"c.awake", "c.enable"}},
                      ReparentCase{"activeToActive", true, true, true, {}},
                      ReparentCase{"inactiveToInactive", false, false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleFrame, SetParentToNullMakesARootOfTheSameScene) {
  auto* p = engine.createObject("p");
  p->setActive(false);
  auto* c = engine.createObject("c", p);
  addRecorder(c, "c");
  c->setParent(nullptr);
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(c->scene(), &engine.activeScene());
  // The former parent and the new root. The child leaves the inactive parent's reach, so its
  // component wakes during the move.
  EXPECT_EQ(engine.activeScene().roots().size(), 2u);
  EXPECT_EQ(take(), (Trace{"c.awake", "c.enable"}));
}

TEST_F(LifecycleFrame, SetParentRefusesCycles) {
  auto* a = engine.createObject("a");
  auto* b = engine.createObject("b", a);
  // Neither the object's own child nor the object itself is accepted as its parent. Both calls
  // leave the tree as it was, and the checks below find b still under a.
  a->setParent(b);
  a->setParent(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

}  // namespace
}  // namespace fp::test
