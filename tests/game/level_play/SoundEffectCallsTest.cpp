// The effect number the level flow plays at each of its call sites, on a small test level. The
// numbers are written out: they are the sound table (0 click, 4 walker fails, 5 won, 6 complete).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/level_play/Character.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "platform/physics/BoxCollider2D.h"
#include "support/RecordingSounds.h"
#include "support/RuleLevel.h"

namespace {

using Effects = std::vector<int>;

class SoundEffectCallsTest : public ::testing::Test {
 protected:
  fp::test::RecordingSounds sounds;  // outlives the game: the scene's own player steps aside
  fp::test::RuleLevel w{"walkers"};
  game::Character& green() { return *w.drawer("Green")->Character; }
};

TEST_F(SoundEffectCallsTest, AWonLevelPlaysWonThenComplete) {
  sounds.take();
  for (auto& p : w.level()->Players) p->isReach = true;
  for (size_t i = 0; i < w.level()->Players.size(); ++i) w.level()->Check_Level();
  EXPECT_EQ(sounds.take(), (Effects{5, 6})) << "won, then level complete";
}

TEST_F(SoundEffectCallsTest, AWalkerShortOfItsHousePlaysTheFailOnce) {
  sounds.take();
  green().MakeDecision();
  EXPECT_EQ(sounds.take(), (Effects{4}));
}

// A player walker failed by what it touches decides (one effect 4) and then plays 4 again.
TEST_F(SoundEffectCallsTest, AFailingPlayerWalkerPlaysTheFailTwice) {
  fp::SceneObject* rock = w.engine().createObject("rock");
  rock->setTag("Obstacles");
  auto* box = rock->addComponent<fp::BoxCollider2D>();
  sounds.take();
  static_cast<fp::Component&>(green()).onTriggerEnter(*box);
  EXPECT_EQ(green().failedOn(), "Obstacles");
  EXPECT_EQ(sounds.take(), (Effects{4, 4}));
}

TEST_F(SoundEffectCallsTest, TheLevelEndChoicesAndTheHintPressPlayTheClick) {
  game::GamePlayManager* m = w.manager();
  w.settings().setInt("Hint", 3);
  sounds.take();
  m->Give_Hint(false);
  EXPECT_EQ(sounds.take(), (Effects{0})) << "asking for a hint";
  m->Retry();
  EXPECT_EQ(sounds.take(), (Effects{0})) << "retry";
}

TEST_F(SoundEffectCallsTest, TakingTheGemsPlaysTheClick) {
  game::GamePlayManager* m = w.manager();
  m->LevelDecision(true);
  sounds.take();
  m->Give_Germs(false);
  EXPECT_EQ(sounds.take(), (Effects{0}));
}

}  // namespace
