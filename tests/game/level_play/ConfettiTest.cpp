// A win bursts the confetti, one burst per walker colour, and the pieces are gone before the
// player is likely to move on; a loss throws none.
#include <gtest/gtest.h>

#include "game/level_play/GamePlayManager.h"
#include "platform/tween/ParticleSystem.h"
#include "support/GameWorld.h"

namespace {

using fp::test::GameWorld;

std::vector<fp::ParticleSystem*> bursts(GameWorld& w) {
  fp::SceneObject* confetti = w.manager()->Confetti.get();
  return confetti ? confetti->getComponentsInChildren<fp::ParticleSystem>(true) : std::vector<fp::ParticleSystem*>{};
}

TEST(ConfettiTest, AWinBurstsEveryColourAndThePiecesFallAway) {
  GameWorld w;
  w.startLevel(1);
  ASSERT_EQ(bursts(w).size(), 4u);
  for (auto* b : bursts(w)) EXPECT_FALSE(b->isPlaying()) << b->object().name() << " before the win";
  w.manager()->LevelDecision(true);
  w.frames(2);
  for (auto* b : bursts(w)) {
    ASSERT_EQ(b->particles().size(), size_t(b->count)) << b->object().name();
    EXPECT_GT(b->particles()[0].position.y, b->object().transform().position().y) << "thrown upwards";
  }
  w.seconds(2);  // a lifetime of 1.8 s
  for (auto* b : bursts(w)) EXPECT_FALSE(b->isPlaying()) << b->object().name() << " still in the air";
}

TEST(ConfettiTest, ALossThrowsNone) {
  GameWorld w;
  w.startLevel(1);
  w.manager()->LevelDecision(false);
  w.frames(2);
  for (auto* b : bursts(w)) EXPECT_FALSE(b->isPlaying()) << b->object().name();
}

}  // namespace
