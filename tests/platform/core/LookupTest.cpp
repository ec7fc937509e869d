#include <gtest/gtest.h>

#include <utility>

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

// Twenty kinds, more than an object keeps answers for inline.
template <int N>
class Kind : public fp::Component {};

template <int N>
void expectKind(fp::SceneObject& o, int presentBelow, fp::Component* const* made) {
  const fp::Component* want = N < presentBelow ? made[N] : nullptr;
  EXPECT_EQ(o.getComponent<Kind<N>>(), want) << "kind " << N;
}

template <int... N>
void expectEachKind(fp::SceneObject& o, std::integer_sequence<int, N...>, int presentBelow,
                    fp::Component* const* made) {
  (expectKind<N>(o, presentBelow, made), ...);
}

template <int... N>
void addKinds(fp::SceneObject& o, std::integer_sequence<int, N...>, int from, int to, fp::Component** made) {
  ((N >= from && N < to ? void(made[N] = o.addComponent<Kind<N>>()) : void()), ...);
}

TEST(LookupTest, AnObjectAskedAboutManyKindsAnswersEachAndForgetsThemOnAChange) {
  constexpr auto kinds = std::make_integer_sequence<int, 20>{};
  fp::Engine engine;
  auto* o = engine.createObject("o");
  fp::Component* made[20] = {};
  addKinds(*o, kinds, 0, 10, made);
  // Asked twice: first answers are looked up and remembered, the second come from memory,
  // inline and past it.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    expectEachKind(*o, kinds, 10, made);
  }
  // The misses are remembered too; adding the missing kinds must forget them, inline or not.
  addKinds(*o, kinds, 10, 20, made);
  expectEachKind(*o, kinds, 20, made);
}

}  // namespace
