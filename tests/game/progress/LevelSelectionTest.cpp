/*
 * Tests the level menu at two scales: the paged panel inside a running game world, and one level
 * item built by hand. The panel tests go through open(), which saves progress, starts the game
 * state, sets the number of levels and then loads the menu, since the panel makes its buttons from
 * that state. Levels are counted from 0 in code and from 1 on labels. The item tests save star
 * counts, call RefreshItem() and look at the pictures and the lock.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../app_shell/SoundRig.h"
#include "game/level_play/GameManager.h"
#include "game/progress/LevelItem.h"
#include "game/progress/LevelSelection.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameWorld.h"

namespace {

using fp::test::GameWorld;

// The test menu (tests/data/shell): a game state of ten levels and a panel of four buttons a page.
class LevelPanelTest : public ::testing::Test {
 protected:
  void open(int unlocked = -1, int levels = 10) {
    // A negative value writes nothing, which in a new world means no saved progress.
    if (unlocked >= 0) w.settings().setInt("Unlock_Levels", unlocked);
    w.startScene("Startup", 0);  // the game state comes first, as in the app
    // Set between the two scene loads: after the game state exists and before the panel creates
    // one button per level.
    game::GameManager::Instance->Max_Levels = levels;
    w.engine().scenes().loadScene("Menu");
    w.frames(2);
    panel = w.engine().findObjectOfType<game::LevelSelection>();
    ASSERT_NE(panel, nullptr);
    panel->LevelSelection_Scene(true);
  }
  // Child 0 of a button is the lock and child 1 the label.
  [[nodiscard]] bool locked(int i) const { return panel->LevelButtons[size_t(i)]->object().child(0)->activeSelf(); }
  [[nodiscard]] std::string label(int i) const {
    return panel->LevelButtons[size_t(i)]->object().child(1)->getComponent<fp::Text>()->text;
  }
  [[nodiscard]] bool backShown() const { return panel->Buttons[0]->activeSelf(); }
  [[nodiscard]] bool nextShown() const { return panel->Buttons[1]->activeSelf(); }
  // Gives -2 unless exactly one page is active, so two pages shown together cannot pass as a valid
  // index.
  [[nodiscard]] int shownPage() const {
    int shown = -1, count = 0;
    for (size_t i = 0; i < panel->Pages.size(); ++i)
      if (panel->Pages[i]->activeSelf()) shown = int(i), ++count;
    return count == 1 ? shown : -2;
  }

  // Static, so it can be called while the members are still being initialized.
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
  // The saved value is the index of the newest open level, so 7 opens 0 to 7, eight in all.
  for (int i = 0; i <= 7; ++i) EXPECT_FALSE(locked(i)) << i;
  EXPECT_TRUE(locked(8));
  EXPECT_TRUE(locked(9));
  panel->ChangePage(true);
  // Index 7 is on the second page, 7 / 4 = 1, and carries the label LV 8.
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
  // This panel belongs to no scene object and borrows the real panel's arrows, so the state
  // checked below comes from its own ChangePage() call.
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
  open(25);  // progress saved with a larger level set; the first play left the menu, so it opens again
  // The saved 25 lies past the ten levels, so play falls back to the last index, 9.
  panel->PlayNewest();
  EXPECT_EQ(game::GameManager::Instance->LevelNo, 9);
}

}  // namespace

namespace {

std::shared_ptr<fp::Sprite> pixel(std::uint8_t r) {
  std::vector<std::uint8_t> rgba{r, 0, 0, 255};
  return fp::Sprite::fromPixels(1, 1, rgba);
}

class LevelItemTest : public ::testing::Test {
 protected:
  // The members declared below are already built when this body runs, so the engine and the
  // sprites can be used.
  LevelItemTest() {
    fp::SceneObject* o = engine.createObject("Item");
    tile = o->addComponent<fp::Image>();
    item = o->addComponent<game::LevelItem>();
    // Index 0 is the unearned star and index 1 the earned one.
    item->Star_Sp = {empty, earned};
    for (int i = 0; i < 3; ++i) {
      stars.push_back(engine.createObject("Star", o)->addComponent<fp::Image>());
      item->Stars.emplace_back(stars.back());
    }
    lock = engine.createObject("Lock", o);
    item->lockObj = lock;
  }
  [[nodiscard]] int earnedShown() const {
    int n = 0;
    // A picture that is neither star adds 100, so two earned stars beside a foreign one give 102
    // and not a believable 2.
    for (auto* s : stars) n += s->sprite == earned ? 1 : (s->sprite == empty ? 0 : 100);
    return n;
  }
  std::unique_ptr<fp::SettingsStore> store = gametest::currentInMemoryStore();
  fp::Engine engine;
  std::shared_ptr<fp::Sprite> empty = pixel(10), earned = pixel(200), look = pixel(90);
  fp::Image* tile = nullptr;
  game::LevelItem* item = nullptr;
  std::vector<fp::Image*> stars;
  fp::SceneObject* lock = nullptr;
};

TEST_F(LevelItemTest, IndexGiveCountsEightItemsAPage) {
  item->index = 3;
  fp::LogCapture log;
  // 20 is 2 * 8 + 3 + 1: two full pages, the index on the page, and one more.
  EXPECT_EQ(item->index_give(2), 20);
  EXPECT_EQ(log.count("20"), 1);
}

TEST_F(LevelItemTest, ADoneLevelShowsItsEarnedStarsAndNoLock) {
  store->setInt("StarsLevel5", 2);
  // The level number picks the key StarsLevel5. Stars fill from the first, so with 2 saved the
  // third stays empty.
  item->RefreshItem(true, look, 5);
  EXPECT_EQ(tile->sprite, look);
  EXPECT_EQ(earnedShown(), 2);
  EXPECT_EQ(stars[2]->sprite, empty);
  EXPECT_FALSE(lock->activeSelf());
}

TEST_F(LevelItemTest, ALevelNotDoneShowsNoStarsWhateverIsSavedAndItsLock) {
  store->setInt("StarsLevel5", 3);
  // The same key holds 3 here, but a level that is not done ignores it.
  item->RefreshItem(false, look, 5);
  EXPECT_EQ(earnedShown(), 0);
  EXPECT_TRUE(lock->activeSelf());
}

}  // namespace
