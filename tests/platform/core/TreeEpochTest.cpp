// The tree epoch moves on every change that a walk of the tree would find, and on nothing else:
// drawing and layout keep what they found while it stands still.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace {

class Part : public fp::Component {};

// Members are built in the order they are declared, so engine stays first: root, child and other
// come from calls on it, and part needs child. The pointers are only borrowed, and World deletes
// none of them.
struct World {
  fp::Engine engine;
  fp::SceneObject* root = engine.createObject("root");
  fp::SceneObject* child = engine.createObject("child", root);
  fp::SceneObject* other = engine.createObject("other");
  Part* part = child->addComponent<Part>();
};

struct Change {
  std::string what;
  std::function<void(World&)> apply;
  bool moves;
};

TEST(TreeEpochTest, MovesOnEachChangeOfTheTreeAndOnNothingElse) {
  // Each row with false is a call that leaves the shape and the active state as they were, such as
  // setActive(true) on a child that is already active.
  const std::vector<Change> changes = {
      {"a root made", [](World& w) { w.engine.createObject("new"); }, true},
      {"a child made", [](World& w) { w.engine.createObject("new", w.root); }, true},
      {"a component added", [](World& w) { w.other->addComponent<Part>(); }, true},
      {"a component destroyed",
       [](World& w) {
         // The frame after destroy belongs to the change: the row asks only that the epoch has
         // moved by the end of it. A plain frame moves nothing, as the last row shows, so a move
         // here comes from the destroy.
         w.engine.destroy(w.part);
         w.engine.runFrame(0.016f);
       },
       true},
      {"an object destroyed",
       [](World& w) {
         w.engine.destroy(w.other);
         w.engine.runFrame(0.016f);
       },
       true},
      {"a child destroyed at once", [](World& w) { w.engine.destroyImmediate(w.child); }, true},
      {"deactivated", [](World& w) { w.child->setActive(false); }, true},
      {"a component disabled", [](World& w) { w.part->setEnabled(false); }, true},
      {"reparented", [](World& w) { w.child->setParent(w.other); }, true},
      {"made a root", [](World& w) { w.child->setParent(nullptr); }, true},
      {"kept across loads", [](World& w) { w.engine.dontDestroyOnLoad(w.other); }, true},
      {"the scene replaced", [](World& w) { w.engine.replaceActiveScene("next", 1); }, true},
      {"moved",
       [](World& w) {
         w.child->transform().setLocalPosition({3, 4, 0});
       },
       false},
      {"activated while active", [](World& w) { w.child->setActive(true); }, false},
      {"enabled while enabled", [](World& w) { w.part->setEnabled(true); }, false},
      {"looked up", [](World& w) { (void)w.child->getComponent<Part>(); }, false},
      {"renamed and retagged",
       [](World& w) {
         w.child->setName("renamed");
         w.child->setTag("Player");
       },
       false},
      {"a frame run", [](World& w) { w.engine.runFrame(0.016f); }, false},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // A new world for each row, since many rows destroy or reparent objects that later rows use.
    World w;
    w.engine.runFrame(0.016f);
    // The epoch is static and building a World moves it, so it is read after the world is built
    // and has run one frame.
    const uint64_t before = fp::SceneObject::treeEpoch();
    c.apply(w);
    // Only a difference is tested, so one change may move the epoch by more than one step.
    EXPECT_EQ(fp::SceneObject::treeEpoch() != before, c.moves);
  }
}

}  // namespace
