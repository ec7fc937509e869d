// A route walker at the end of its route, on the small test level.
#include <gtest/gtest.h>

#include "game/level_play/Character.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "game/level_play/PathCreater.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/RuleLevel.h"

namespace {

// A route walker is no longer moved or pushed once its route ends: its body turns static there.
TEST(RouteEndTest, ARouteWalkersBodyTurnsStaticAtTheRoutesEnd) {
  fp::test::RuleLevel w("walkers");
  game::Character* thief = w.drawer("Thief")->Character.get();
  ASSERT_NE(thief, nullptr);
  auto* body = thief->object().getComponent<fp::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  w.walk("Green", fp::test::RuleLevel::pacing(-350, 12));  // every walker starts; green decides nothing
  w.seconds(1);
  ASSERT_TRUE(thief->isCharacter_Move || thief->count > 0) << "the fixture relies on the thief walking";
  EXPECT_NE(body->bodyType(), fp::Rigidbody2D::BodyType::Static) << "still walking";
  w.seconds(8);
  EXPECT_EQ(body->bodyType(), fp::Rigidbody2D::BodyType::Static);
}

}  // namespace

namespace {

// A level with an empty players list starts its route walkers once they have all reported, and
// is never decided: neither won nor replayed, even by a stray report.
TEST(RouteEndTest, ALevelWithoutPlayerWalkersWalksItsRoutesAndIsNeverDecided) {
  fp::test::RuleLevel w("routes");
  game::Level* level = w.level();
  ASSERT_TRUE(level->Players.empty());
  ASSERT_EQ(level->Non_Players.size(), 2u);
  const int loads = w.engine().scenes().loadCount();
  w.frames(12);
  for (auto& c : level->Non_Players) EXPECT_TRUE(c->isCharacter_Move) << c->object().name();
  w.seconds(3);
  for (auto& c : level->Non_Players)
    EXPECT_EQ(c->object().getComponent<fp::Rigidbody2D>()->bodyType(), fp::Rigidbody2D::BodyType::Static)
        << c->object().name() << " has walked its route";
  level->Check_Level();
  w.seconds(1.5);
  EXPECT_FALSE(w.manager()->levelComplete());
  EXPECT_EQ(w.engine().scenes().loadCount(), loads) << "no loss replays the level";
}

}  // namespace
