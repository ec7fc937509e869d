#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/advertising/AdsManager.h"
#include "game/app_shell/GotoScene.h"
#include "game/app_shell/SoundManager.h"
#include "game/level_play/GameManager.h"
#include "game/progress/LevelSelection.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "support/GameWorld.h"

namespace {

using fp::test::GameWorld;

// Small scenes of the start-up flow: a start-up step, a splash, a menu with a level panel of
// ten levels, the loading screen and a stand-in gameplay scene.
GameWorld::Options shellScenes() {
  GameWorld::Options o;
  o.contentRoot = FP_TEST_DATA "/shell";
  return o;
}

// Runs frames until the active scene is `name` (at most `limit` seconds); the seconds it took.
double secondsUntil(GameWorld& w, const std::string& name, double limit = 10) {
  const double start = w.engine().time().unscaledTime;
  while (w.engine().scenes().activeSceneName() != name) {
    if (w.engine().time().unscaledTime - start > limit) return -1;
    w.frames(1);
  }
  return w.engine().time().unscaledTime - start;
}

// Records what the scene flow asks of the advertising manager, and which scene was showing then.
class RecordingAds : public game::AdsManager {
 public:
  explicit RecordingAds(fp::Engine& e) : engine_(e) { Instance = this; }
  ~RecordingAds() override { Instance = nullptr; }
  void Show_Ad_Inter(game::LoadingComplete, bool) override {}
  void Show_Ad_Reward(game::Delegate_Reward) override {}
  void Show_BannerAd1() override {}
  void Hide_BannerAd1() override {}
  void Show_BannerAd_Medium(game::BannerPosition) override {}
  void Hide_BannerAd_Medium() override { hiddenIn.push_back(engine_.scenes().activeSceneName()); }
  std::vector<std::string> hiddenIn;

 private:
  fp::Engine& engine_;
};

TEST(SceneFlowTest, TheAppStartsAtIndexZeroAndReachesTheMenuThroughTheFourSecondSplash) {
  GameWorld w(shellScenes());
  w.startApp(0);
  EXPECT_EQ(w.engine().scenes().activeSceneName(), "Startup");
  EXPECT_NE(game::GameManager::Instance, nullptr);  // the first scene brings the game state
  w.frames(1);
  ASSERT_EQ(w.engine().scenes().activeSceneName(), "Splash");  // the start-up step moves on at once
  // The test splash's "Ads" object carries a long-lived manager (a sound manager stands in for
  // the advertising one): it comes to life only when the object is switched on, and survives.
  w.frames(int(3.9 / GameWorld::kFrame));
  EXPECT_EQ(game::SoundManager::Instance, nullptr);
  EXPECT_EQ(w.engine().scenes().activeSceneName(), "Splash");
  const double took = 3.9 + secondsUntil(w, "Menu");
  EXPECT_GE(took, 4.0);
  EXPECT_LT(took, 4.1);
  ASSERT_NE(game::SoundManager::Instance, nullptr);
  EXPECT_EQ(game::SoundManager::Instance->object().name(), "Ads");
}

TEST(SceneFlowTest, ChoosingALevelPassesThroughLoadingAndOpensGamePlayTwoSecondsLater) {
  GameWorld w(shellScenes());
  w.settings().setInt("Unlock_Levels", 5);
  w.startScene("Menu", 2);
  RecordingAds ads(w.engine());
  auto* panel = w.engine().findObjectOfType<game::LevelSelection>();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->LevelButtons.size(), 10u);
  panel->LevelSelection_Scene(true);
  panel->LevelButtons[3]->click();
  EXPECT_EQ(game::GameManager::Instance->LevelNo, 3);
  EXPECT_EQ(game::GameManager::Instance->SceneName, "GamePlay");
  EXPECT_EQ(ads.hiddenIn, std::vector<std::string>{"Menu"});  // the banner goes before the loading screen shows
  w.frames(1);
  EXPECT_EQ(w.engine().scenes().activeSceneName(), "Loading");
  const double took = secondsUntil(w, "GamePlay");
  EXPECT_GE(took, 2.0);
  EXPECT_LT(took, 2.1);
  EXPECT_EQ(game::GameManager::Instance->LevelNo, 3);
}

TEST(SceneFlowTest, AfterOneLoadWithAnAdEveryLaterLoadingScreenSaysPlayAds) {
  GameWorld w(shellScenes());
  w.startScene("Menu", 2);
  fp::LogCapture log;
  game::GotoScene::Instance->SceneName("GamePlay");
  ASSERT_GT(secondsUntil(w, "GamePlay"), 0);
  EXPECT_EQ(log.count("PlayAds"), 0);  // a plain change plays nothing

  w.engine().scenes().loadScene("Menu");
  w.frames(2);
  game::GotoScene::Instance->LoadSceneWithAd("GamePlay");
  EXPECT_TRUE(game::GameManager::Instance->isLoadAd);
  w.frames(1);
  ASSERT_EQ(w.engine().scenes().activeSceneName(), "Loading");
  w.frames(3);
  EXPECT_EQ(log.count("PlayAds"), 1);  // when the bar starts, not when it ends
  ASSERT_GT(secondsUntil(w, "GamePlay"), 0);

  w.engine().scenes().loadScene("Menu");
  w.frames(2);
  game::GotoScene::Instance->SceneName("GamePlay");  // the mark is never cleared
  ASSERT_GT(secondsUntil(w, "GamePlay"), 0);
  EXPECT_EQ(log.count("PlayAds"), 2);
}

TEST(SceneFlowTest, TheLoadingScreenOpenedWithoutANamedSceneGoesOnToTheSplash) {
  GameWorld w(shellScenes());
  w.startScene("Startup", 0);  // the game state, with no scene named
  w.engine().scenes().loadScene("Loading");
  w.frames(1);
  EXPECT_GT(secondsUntil(w, "Splash"), 1.9);
}

TEST(SceneFlowTest, TheBackKeyClosesTheMenusPanelAndLeadsFromALevelToTheMenu) {
  GameWorld w(shellScenes());
  w.startScene("Menu", 2);
  auto* panel = w.engine().findObjectOfType<game::LevelSelection>();
  panel->LevelSelection_Scene(true);
  fp::Input::injectBack();
  w.frames(1);
  EXPECT_FALSE(panel->Level_Panel->activeSelf());
  fp::Input::injectBack();  // nothing left to close, and the menu leads nowhere
  w.frames(2);
  EXPECT_EQ(w.engine().scenes().activeSceneName(), "Menu");
  EXPECT_EQ(w.engine().scenes().loadCount(), 1);

  w.engine().scenes().loadScene("GamePlay");
  w.frames(2);
  fp::Input::injectBack();
  w.frames(1);
  EXPECT_EQ(w.engine().scenes().activeSceneName(), "Loading");
  EXPECT_EQ(game::GameManager::Instance->SceneName, "Menu");
  EXPECT_GT(secondsUntil(w, "Menu"), 1.9);
}

TEST(SceneFlowTest, ASceneOutsideTheBuildDoesNotStrandThePlayerOnTheLoadingScreen) {
  GameWorld w(shellScenes());
  w.startScene("Menu", 2);
  game::GotoScene::Instance->SceneName("Nowhere");
  w.frames(1);
  ASSERT_EQ(w.engine().scenes().activeSceneName(), "Loading");
  EXPECT_GT(secondsUntil(w, "Splash"), 1.9);
}

}  // namespace
