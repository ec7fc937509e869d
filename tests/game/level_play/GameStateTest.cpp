/*
 * Checks what a level start does to the saved values, on a new installation and on a later start,
 * and that one GameManager lives on across scene reloads.
 */
#include <gtest/gtest.h>

#include "game/level_play/GameManager.h"
#include "platform/core/SceneManager.h"
#include "support/GameWorld.h"

namespace {

using fp::test::GameWorld;

TEST(GameStateTest, FreshInstallationStartsWithTwoHintsAndEverythingElseAtZero) {
  GameWorld w;
  w.startLevel(1);
  auto& s = w.settings();
  EXPECT_EQ(s.getInt("Update"), 1);
  EXPECT_EQ(s.getInt("Hint"), 2);
  for (const char* key : {"CoinCounter", "Unlock_Levels", "Sound", "Music", "Player", "House", "Already_Hint"})
    EXPECT_EQ(s.getInt(key), 0) << key;
}

TEST(GameStateTest, StartingAgainWithNoHintsLeftDoesNotRefillThem) {
  GameWorld w;
  // A first start leaves Update at 1, so with it already set the two starting hints are not given
  // again.
  w.settings().setInt("Update", 1);
  w.settings().setInt("Hint", 0);
  w.startLevel(1);
  EXPECT_EQ(w.settings().getInt("Hint"), 0);
}

TEST(GameStateTest, ReloadingKeepsTheFirstGameManagerAndItsValues) {
  GameWorld w;
  w.startLevel(1);
  game::GameManager* first = game::GameManager::Instance;
  ASSERT_NE(first, nullptr);
  // Both values differ from a new manager's, so a replacement would be noticed after the reload.
  first->CP_call = 1;
  first->isRetry = true;
  w.engine().scenes().reloadActive();
  w.frames(3);
  EXPECT_EQ(game::GameManager::Instance, first);
  EXPECT_EQ(first->CP_call, 1);
  EXPECT_TRUE(first->isRetry);
  EXPECT_EQ(w.engine().findObjectsOfType<game::GameManager>().size(), 1u);
}

}  // namespace
