#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace {

class Alpha : public fp::Component {};
class Beta : public fp::Component {};
class BetaChild : public Beta {};

// getComponent remembers its answers; these guard that the memory never outlives a change.
TEST(LookupTest, AComponentAddedAfterAMissIsFound) {
  fp::Engine engine;
  auto* o = engine.createObject("o");
  EXPECT_EQ(o->getComponent<Beta>(), nullptr);
  auto* b = o->addComponent<BetaChild>();
  EXPECT_EQ(o->getComponent<Beta>(), b);
  EXPECT_EQ(o->getComponent<BetaChild>(), b);
  EXPECT_EQ(o->getComponent<Alpha>(), nullptr);
}

TEST(LookupTest, ADestroyedComponentIsNoLongerFound) {
  fp::Engine engine;
  auto* o = engine.createObject("o");
  auto* first = o->addComponent<Beta>();
  auto* second = o->addComponent<Beta>();
  EXPECT_EQ(o->getComponent<Beta>(), first);
  engine.destroy(first);
  engine.runFrame(0.016f);
  EXPECT_EQ(o->getComponent<Beta>(), second);
  engine.destroy(second);
  engine.runFrame(0.016f);
  EXPECT_EQ(o->getComponent<Beta>(), nullptr);
}

}  // namespace
