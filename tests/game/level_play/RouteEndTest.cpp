// A route walker at the end of its route, on the small test level.
#include <gtest/gtest.h>

#include "game/level_play/Character.h"
#include "game/level_play/PathCreater.h"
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
