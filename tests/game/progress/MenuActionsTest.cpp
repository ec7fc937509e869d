/*
 * Calls the menu handlers on Targets directly, with no button in between, and reads back what they
 * leave behind: the addresses the device was asked to open, the effects sounding, the saved
 * balance and the counter texts. Each test builds its own screen through the coin rig. Saved coins
 * are set before the screen opens, and frames are run afterwards because the counters move one
 * coin a frame.
 */
#include <string>

#include <gtest/gtest.h>

#include "CoinRig.h"
#include "game/app_shell/StoreLinks.h"
#include "game/progress/Targets.h"
#include "platform/device/Device.h"

namespace {

class MenuActionsTest : public gametest::CoinTest {
 protected:
  // The list of opened addresses is static and outlives a test, so leftovers from an earlier one
  // would break the exact counts below.
  void SetUp() override { fp::Device::clearOpenedUrls(); }
  void TearDown() override { fp::Device::reset(); }
};

TEST_F(MenuActionsTest, RateUsOpensTheStorePageOfExactlyThePackageIdentifier) {
  gametest::Screen s = openScreen();
  s.targets->RateUs();
  auto urls = fp::Device::openedUrls();
  ASSERT_EQ(urls.size(), 1u);
  const std::string& url = urls[0];
  EXPECT_EQ(url, game::appStorePage());
  EXPECT_NE(url.find("/store/apps/details?"), std::string::npos) << url;
  const size_t id = url.find("?id=");
  ASSERT_NE(id, std::string::npos) << url;
  // Adding 4 skips "?id=", and the rest runs to the end of the address, so a further parameter
  // after the identifier would fail here too.
  EXPECT_EQ(url.substr(id + 4), fp::Device::packageId());  // nothing before or after it
  EXPECT_EQ(sound.effects(), 1u);                          // with the click
}

TEST_F(MenuActionsTest, MoreGamesOpensTheMakersPageAndPrivacyOnlyClicks) {
  gametest::Screen s = openScreen();
  s.targets->MoreGames();
  s.targets->PrivacyPolicy();
  // Comparing the whole list also proves that PrivacyPolicy opened nothing.
  EXPECT_EQ(fp::Device::openedUrls(), std::vector<std::string>{game::developerPage()});
}

TEST_F(MenuActionsTest, TheClickIsSkippedWhileAnotherEffectStillSounds) {
  gametest::Screen s = openScreen();
  s.targets->PlayBtnSound();
  s.targets->PlayBtnSound();  // the first (a long test clip) still sounds
  EXPECT_EQ(sound.effects(), 1u);
}

TEST_F(MenuActionsTest, GetByActiveFindsTheFirstTextCounterThatIsShowing) {
  gametest::Screen s = openScreen(3);
  fp::SceneObject* hiddenPanel = engine.createObject("Hidden Panel", s.object);
  // The text object keeps its own active flag and is hidden only through its parent, so
  // GetByActive has to look at the whole chain of parents.
  s.text[0].object->setParent(hiddenPanel);
  hiddenPanel->setActive(false);
  EXPECT_EQ(s.targets->GetByActive(), 1);
  s.text[1].object->setActive(false);
  EXPECT_EQ(s.targets->GetByActive(), 2);
  s.text[2].object->setActive(false);
  EXPECT_EQ(s.targets->GetByActive(), 0);  // none showing
}

TEST_F(MenuActionsTest, PlayAnim4TakesTheBalanceBelowZero) {
  store->setInt("CoinCounter", 150);
  gametest::Screen s = openScreen();
  s.targets->PlayAnim4();
  EXPECT_EQ(balance(), -50);  // at once
  // Going from 150 to -50 takes 200 frames at one coin each, so 210 leaves ten to spare.
  engine.runFrames(210);
  EXPECT_EQ(shown(), -50);  // the counter counted down one a frame
  EXPECT_EQ(s.text[0].text->text, "-50");
}

TEST_F(MenuActionsTest, TheShowOperationsUseCounterA) {
  store->setInt("CoinCounter", 10);
  gametest::Screen s = openScreen(2);
  s.targets->a = 1;
  s.targets->PlayAnim();
  // The count from 10 to 210 needs 200 frames.
  engine.runFrames(205);
  EXPECT_EQ(balance(), 210);
  EXPECT_EQ(s.text[1].text->text, "210");
  EXPECT_EQ(s.text[0].text->text, "210");  // the other counter was set at once
}

}  // namespace
