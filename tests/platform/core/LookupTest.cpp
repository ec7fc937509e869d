#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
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

// Interfaces mixed into components at different places, so that the cast from a Component moves
// the pointer by a different amount (or not at all) for each class.
struct Painted {
  virtual ~Painted() = default;
  int paint = 1;
};
struct Weighed {
  virtual ~Weighed() = default;
  double weight = 2;
};
class PaintedFirst : public Painted, public fp::Component {};
class PaintedLast : public fp::Component, public Painted {};
class BothMixed : public Weighed, public fp::Component, public Painted {};
class PaintedLastChild : public PaintedLast {
  char extra[24] = {};
};

// Remembered casts must give dynamic_cast's answer for every class, found or not, however many
// classes have been met and in whatever order they come back.
TEST(LookupTest, ARememberedCastAnswersAsDynamicCastForEachClass) {
  fp::Engine engine;
  auto* o = engine.createObject("o");
  o->addComponent<PaintedFirst>();
  o->addComponent<PaintedLast>();
  o->addComponent<BothMixed>();
  o->addComponent<Alpha>();
  o->addComponent<PaintedLastChild>();
  o->addComponent<BetaChild>();
  fp::Component* kinds[20] = {};  // more classes than the table first has room for
  addKinds(*o, std::make_integer_sequence<int, 20>{}, 0, 20, kinds);
  std::vector<fp::Component*> made;
  for (auto& c : o->components()) made.push_back(c.get());
  for (int pass = 0; pass < 3; ++pass)
    for (fp::Component* c : made) {
      SCOPED_TRACE(typeid(*c).name());
      EXPECT_EQ(fp::castComponent<Painted>(c), dynamic_cast<Painted*>(c));
      EXPECT_EQ(fp::castComponent<Weighed>(c), dynamic_cast<Weighed*>(c));
      EXPECT_EQ(fp::castComponent<Beta>(c), dynamic_cast<Beta*>(c));
      EXPECT_EQ(fp::castComponent<PaintedLast>(c), dynamic_cast<PaintedLast*>(c));
    }
  EXPECT_EQ(fp::castComponent<Painted>(static_cast<fp::Component*>(nullptr)), nullptr);
  // The interface reached through an object's look-up is the same part of the same component.
  EXPECT_EQ(o->getComponent<Painted>(), static_cast<Painted*>(static_cast<PaintedFirst*>(made[0])));
  EXPECT_EQ(o->getComponent<Weighed>(), static_cast<Weighed*>(static_cast<BothMixed*>(made[2])));
}

}  // namespace
