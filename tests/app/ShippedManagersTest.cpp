// The shipped scenes bring the five long-lived managers to life before anything calls them, and
// never twice: later scenes carry copies (so a level or the menu can be opened directly), and
// those copies remove themselves.
#include <gtest/gtest.h>

#include "game/advertising/AdsManager.h"
#include "game/app_shell/SoundManager.h"
#include "game/cross_promotion/CP_Manager.h"
#include "game/level_play/GameManager.h"
#include "game/progress/CoinManager.h"
#include "platform/core/SceneManager.h"
#include "support/GameWorld.h"

namespace {

using fp::test::GameWorld;

// Runs frames until the active scene is `name`, at most `seconds` of frame time.
bool reach(GameWorld& w, const std::string& name, double seconds = 10) {
  for (int i = 0; i < int(seconds / GameWorld::kFrame); ++i) {
    if (w.engine().scenes().activeSceneName() == name) return true;
    w.frames(1);
  }
  return w.engine().scenes().activeSceneName() == name;
}

template <class T>
size_t live(GameWorld& w) {
  return w.engine().findObjectsOfType<T>().size();
}

TEST(ShippedManagersTest, TheFirstScenesBringEveryLongLivedManagerOnceAndTheyOutliveTheLevels) {
  GameWorld w;
  w.startApp(0);
  // The start-up scene brings the game state, sound, coins and the promotion exchange at once.
  ASSERT_NE(game::GameManager::Instance, nullptr);
  ASSERT_NE(game::SoundManager::Instance, nullptr);
  ASSERT_NE(game::CoinManager::instance, nullptr);
  ASSERT_NE(game::CP_Manager::instance, nullptr);
  auto* gm = game::GameManager::Instance;
  auto* cp = game::CP_Manager::instance;
  ASSERT_TRUE(reach(w, "Menu"));
  ASSERT_NE(game::AdsManager::Instance, nullptr);  // switched on by the splash
  auto* ads = game::AdsManager::Instance;

  w.engine().scenes().loadScene("GamePlay");
  ASSERT_TRUE(reach(w, "GamePlay", 1));
  w.frames(5);
  EXPECT_EQ(game::GameManager::Instance, gm);
  EXPECT_EQ(game::CP_Manager::instance, cp);
  EXPECT_EQ(game::AdsManager::Instance, ads);
  EXPECT_EQ(live<game::GameManager>(w), 1u);
  EXPECT_EQ(live<game::SoundManager>(w), 1u);
  EXPECT_EQ(live<game::CoinManager>(w), 1u);
  EXPECT_EQ(live<game::CP_Manager>(w), 1u);
}

}  // namespace
