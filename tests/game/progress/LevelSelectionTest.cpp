#include <gtest/gtest.h>

#include <string>

#include "game/level_play/GameManager.h"
#include "game/progress/LevelSelection.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"
#include "support/GameWorld.h"

namespace {

using fp::test::GameWorld;

// The test menu (tests/data/shell): a game state of ten levels and a panel of four buttons a page.
class LevelPanelTest : public ::testing::Test {
 protected:
  void open(int unlocked = -1, int levels = 10) {
    if (unlocked >= 0) w.settings().setInt("Unlock_Levels", unlocked);
    w.startScene("Startup", 0);  // the game state comes first, as in the app
    game::GameManager::Instance->Max_Levels = levels;
    w.engine().scenes().loadScene("Menu");
    w.frames(2);
    panel = w.engine().findObjectOfType<game::LevelSelection>();
    ASSERT_NE(panel, nullptr);
    panel->LevelSelection_Scene(true);
  }
  [[nodiscard]] bool locked(int i) const { return panel->LevelButtons[size_t(i)]->object().child(0)->activeSelf(); }
  [[nodiscard]] std::string label(int i) const {
    return panel->LevelButtons[size_t(i)]->object().child(1)->getComponent<fp::Text>()->text;
  }
  [[nodiscard]] bool backShown() const { return panel->Buttons[0]->activeSelf(); }
  [[nodiscard]] bool nextShown() const { return panel->Buttons[1]->activeSelf(); }
  [[nodiscard]] int shownPage() const {
    int shown = -1, count = 0;
    for (size_t i = 0; i < panel->Pages.size(); ++i)
      if (panel->Pages[i]->activeSelf()) shown = int(i), ++count;
    return count == 1 ? shown : -2;
  }

  static GameWorld::Options shell() {
    GameWorld::Options o;
    o.contentRoot = FP_TEST_DATA "/shell";
    return o;
  }
  GameWorld w{shell()};
  game::LevelSelection* panel = nullptr;
};

TEST_F(LevelPanelTest, FreshProgressOpensOnlyTheFirstLevel) {
  open();
  ASSERT_EQ(panel->LevelButtons.size(), 10u);  // one button per level of the game state
  EXPECT_EQ(label(0), "LV 1");
  EXPECT_EQ(label(9), "LV 10");
  EXPECT_FALSE(locked(0));
  for (int i = 1; i < 10; ++i) EXPECT_TRUE(locked(i)) << i;

  fp::LogCapture log;
  panel->ChangePage(true);  // the fifth button is on the second page
  panel->LevelButtons[4]->click();
  EXPECT_EQ(log.count("4  Lock"), 1);
  w.frames(1);
  EXPECT_EQ(w.engine().scenes().activeSceneName(), "Menu");  // a locked level goes nowhere
}

TEST_F(LevelPanelTest, UnlockedSevenOpensTheFirstEightLevels) {
  open(7);
  for (int i = 0; i <= 7; ++i) EXPECT_FALSE(locked(i)) << i;
  EXPECT_TRUE(locked(8));
  EXPECT_TRUE(locked(9));
  panel->ChangePage(true);
  panel->LevelButtons[7]->click();
  EXPECT_EQ(game::GameManager::Instance->LevelNo, 7);
  w.frames(1);
  EXPECT_EQ(w.engine().scenes().activeSceneName(), "Loading");
}

TEST_F(LevelPanelTest, PagingStopsAtBothEndsAndHidesTheArrowOfThatDirection) {
  open();
  ASSERT_EQ(panel->pageCount(), 3);  // 4 + 4 + 2
  EXPECT_EQ(shownPage(), 0);
  EXPECT_FALSE(backShown());
  EXPECT_TRUE(nextShown());
  panel->ChangePage(false);  // back on the first page
  EXPECT_EQ(shownPage(), 0);
  EXPECT_FALSE(backShown());
  panel->ChangePage(true);
  EXPECT_EQ(shownPage(), 1);
  EXPECT_TRUE(backShown());
  EXPECT_TRUE(nextShown());
  panel->ChangePage(true);
  panel->ChangePage(true);  // forward on the last page
  EXPECT_EQ(shownPage(), 2);
  EXPECT_EQ(panel->current_page, 2);
  EXPECT_TRUE(backShown());
  EXPECT_FALSE(nextShown());
  EXPECT_EQ(panel->Pages[2]->childCount(), 2u);
}

TEST_F(LevelPanelTest, ASinglePageShowsNoArrows) {
  open(-1, 3);
  ASSERT_EQ(panel->pageCount(), 1);
  EXPECT_FALSE(backShown());
  EXPECT_FALSE(nextShown());
  panel->ChangePage(true);
  EXPECT_EQ(shownPage(), 0);
  EXPECT_FALSE(backShown());
  EXPECT_FALSE(nextShown());
}

TEST_F(LevelPanelTest, AuthoredPagesWithBothArrowsShowingHideThemAtTheFirstPageChange) {
  open();
  // A panel laid out by hand: one page, both arrows left on by the scene.
  fp::SceneObject* page = w.engine().createObject("Only Page");
  game::LevelSelection authored;
  authored.Pages = {page};
  authored.Buttons = panel->Buttons;
  authored.Buttons[0]->setActive(true);
  authored.Buttons[1]->setActive(true);
  authored.ChangePage(true);
  EXPECT_TRUE(page->activeSelf());
  EXPECT_FALSE(authored.Buttons[0]->activeSelf());
  EXPECT_FALSE(authored.Buttons[1]->activeSelf());
}

TEST_F(LevelPanelTest, PlayStartsTheNewestUnlockedLevelAndNeverOnePastTheLast) {
  open(4);
  panel->PlayNewest();
  EXPECT_EQ(game::GameManager::Instance->LevelNo, 4);
  w.settings().setInt("Unlock_Levels", 25);  // progress saved with a larger level set
  panel->PlayNewest();
  EXPECT_EQ(game::GameManager::Instance->LevelNo, 9);
}

}  // namespace
