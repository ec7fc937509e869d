// Weak handles: empty once the target is gone, never reaching whatever reuses the slot.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/core/Log.h"

namespace fp::test {
namespace {

class Handles : public EngineTest {};
// A second component type with no code of its own: the tests use it as a failed cast target and as
// the new tenant of a Recorder's old slot.
class Other : public Component {};

TEST_F(Handles, DefaultAndNullHandlesAreEmpty) {
  EXPECT_FALSE(Handle<SceneObject>());
  EXPECT_FALSE(Handle<SceneObject>(nullptr));
  EXPECT_EQ(Handle<Recorder>().get(), nullptr);
}

TEST_F(Handles, ObjectHandleEmptiesAtTheEndOfTheFrameItWasDestroyedIn) {
  auto* o = engine.createObject("o");
  Handle<SceneObject> h(o);
  EXPECT_EQ(h.get(), o);
  engine.destroy(o);
  // destroy() only marks the object here. The handle must go on returning it until frame() has run
  // the pending destructions, so code later in the same frame can still use it.
  EXPECT_EQ(h.get(), o);
  frame();
  EXPECT_FALSE(h);
}

TEST_F(Handles, ComponentHandleEmptiesWhenTheComponentIsDestroyed) {
  auto* o = engine.createObject("o");
  Handle<Recorder> h(addRecorder(o, "r"));
  // The handle to the base class is made from the typed one and keeps the same target. as<>() then
  // checks the real type: Recorder is found, while Other gives null instead of a wrongly typed
  // pointer.
  Handle<Component> base(h);
  EXPECT_EQ(base.get(), h.get());
  EXPECT_NE(base.as<Recorder>(), nullptr);
  EXPECT_EQ(base.as<Other>(), nullptr);
  engine.destroy(h.get());
  frame();
  EXPECT_FALSE(h);
  EXPECT_FALSE(base);
  // Destroying a component leaves its object alive, so a new handle made from o is still full
  // after the frame.
  EXPECT_TRUE(Handle<SceneObject>(o));
}

TEST_F(Handles, ObjectSlotReusedAfterDestroyDoesNotRevive) {
  auto* a = engine.createObject("a");
  Handle<SceneObject> ha(a);
  // The slot number is read while a is alive, because a must not be touched after
  // destroyImmediate().
  uint32_t slot = a->slotIndex();
  engine.destroyImmediate(a);
  auto* b = engine.createObject("b");
  // An assert, not an expect: if b took another slot, the checks below would pass without testing
  // reuse at all.
  ASSERT_EQ(b->slotIndex(), slot) << "the fixture relies on the freed slot being taken again";
  EXPECT_FALSE(ha);
  EXPECT_EQ(Handle<SceneObject>(b).get(), b);
  // Both handles point at the same slot number, yet they must differ, so equality has to take in
  // more than the slot.
  EXPECT_FALSE(ha == Handle<SceneObject>(b));
}

TEST_F(Handles, ComponentSlotReusedByAnotherTypeDoesNotRevive) {
  auto* o = engine.createObject("o");
  auto* r = addRecorder(o, "r");
  Handle<Recorder> hr(r);
  uint32_t slot = r->slotIndex();
  engine.destroy(r);
  frame();
  auto* other = o->addComponent<Other>();
  ASSERT_EQ(other->slotIndex(), slot);
  EXPECT_FALSE(hr);
  EXPECT_EQ(hr.get(), nullptr);
}

TEST_F(Handles, EveryGenerationOfAReusedSlotStaysDead) {
  std::vector<Handle<SceneObject>> old;
  uint32_t slot = engine.createObject("first")->slotIndex();
  // The pointer to "first" was not kept, so the object is fetched as the newest root of the active
  // scene.
  engine.destroyImmediate(engine.activeScene().roots().back().get());
  // Each round adds one more dead handle and tests all the earlier ones, so the handle from round
  // 0 is checked 499 times. 500 rounds also go past 256, where a generation counter of eight bits
  // would have wrapped and revived an old handle.
  for (int i = 0; i < 500; ++i) {
    auto* o = engine.createObject("again");
    ASSERT_EQ(o->slotIndex(), slot);
    for (auto& h : old) ASSERT_FALSE(h) << "generation " << i;
    old.emplace_back(o);
    engine.destroyImmediate(o);
  }
}

TEST_F(Handles, HandlesIntoASubtreeEmptyWithItsRoot) {
  auto* root = engine.createObject("root");
  auto* child = engine.createObject("child", root);
  auto* grandchild = engine.createObject("grandchild", child);
  Handle<SceneObject> hc(child), hg(grandchild);
  Handle<Recorder> hr(addRecorder(grandchild, "g"));
  Handle<SceneObject> sibling(engine.createObject("sibling"));
  engine.destroy(root);
  frame();
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hg);
  EXPECT_FALSE(hr);
  EXPECT_TRUE(sibling);
}

TEST_F(Handles, HandleReadInOnDestroyOfAnotherObjectSeesTheTargetStillThere) {
  // Both die in the same flush; the first's onDestroy may still look at the second.
  auto* a = engine.createObject("a");
  auto* b = engine.createObject("b");
  Handle<SceneObject> hb(b);
  bool sawB = false;
  struct Peek : Component {
    std::function<void()> fn;
    void onDestroy() override { fn(); }
  };
  // The lambda captures by reference, so hb is read when onDestroy runs inside the flush and not
  // when fn is set.
  a->addComponent<Peek>()->fn = [&] { sawB = bool(hb); };
  engine.destroy(a);
  engine.destroy(b);
  frame();
  EXPECT_TRUE(sawB);
  EXPECT_FALSE(hb);
}

}  // namespace
}  // namespace fp::test

namespace fp::test {
namespace {

class Walker : public Component {};

// Fault: a component kept a handle to another that was destroyed, then called through it. A null
// pointer crash said nothing; now the message names the type whose reference outlived it.
TEST(HandleDeathTest, UsingAHandleWhoseTargetDiedNamesTheType) {
  // In this style the child process starts the test program afresh instead of only forking, which
  // keeps the death test dependable if other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Engine engine;
        Handle<Walker> h(engine.createObject("w")->addComponent<Walker>());
        engine.destroy(h.get());
        engine.runFrame(kFixedFrameTime);
        (void)h->enabled();
      },
      "Handle<fp::test::\\(anonymous namespace\\)::Walker> was used after its target was destroyed");
}

// Fault: an update destroyed its own object at once, freeing the component whose update was running.
TEST_F(Handles, DestroyingAtOnceDuringAFrameIsRefusedLoudlyAndDoneAtItsEnd) {
  auto* o = engine.createObject("self");
  Handle<SceneObject> h(o);
  Recorder* r = addRecorder(o, "r");
  bool returned = false;
  // The two builds differ. With NDEBUG the call is put off and logged, and the object reports
  // itself as pending. Without it the call ends the process, so it has to run inside a death test.
  r->onUpdate = [&](Recorder& self) {
#ifdef NDEBUG
    engine.destroyImmediate(&self.object());
    returned = self.object().pendingDestroy();  // still alive: the call was deferred
#else
    // The death happens in a child process, so in this one the object is untouched. The plain
    // destroy() that follows is what makes the handle empty at the end of the frame in this build.
    EXPECT_DEATH(engine.destroyImmediate(&self.object()), "destroyImmediate during a frame");
    engine.destroy(&self.object());
    returned = true;
#endif
  };
  LogCapture log;
  frame();
  EXPECT_TRUE(returned);
  EXPECT_FALSE(h) << "destroyed at the end of the frame instead";
#ifdef NDEBUG
  EXPECT_TRUE(log.contains("destroyImmediate('self') during a frame: use destroy()"));
#endif
}

}  // namespace
}  // namespace fp::test
