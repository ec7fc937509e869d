/*
 * Drives the shop built by ShopRig through button clicks and engine frames, and checks the saved
 * keys, the items' looks and the sounds asked for. Coins and owned skins normally go into the
 * store before openShop, because opening the shop grants the first skins and builds the lists of
 * what is left to win. A spin then takes its price at once, moves a highlight over those lists,
 * awards the first entry and finally gives the buttons back. Time passes only when frames are run,
 * at sixty to the second, so each wait below is worked out from the spin's own steps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShopRig.h"
#include "game/progress/CounterText.h"
#include "game/progress/ShopTab.h"
#include "support/RecordingAds.h"

namespace {

using game::Spin_Item;
using gametest::ShopTest;

// Reads the number the player sees, which lags behind the saved balance while a counter is still
// running.
int number(const fp::Text* t) { return game::parseDecimalOrZero(t->text); }

// ---- items and selection --------------------------------------------------------------------

TEST_F(ShopTest, AFreshInstallGrantsAndSelectsSkinOneOfEachKind) {
  openShop();
  for (const char* id : {"Player", "House"}) {
    // Four kinds of key are built from one word: "Playerfirst" records that the grant was made,
    // "Player1" that skin 1 is owned, "SelectPlayer1" that it is selected, and plain "Player"
    // holds the selected skin counted from zero.
    const std::string k = id;
    EXPECT_EQ(key(k + "first"), 1) << k;
    EXPECT_EQ(key(k + "1"), 1) << k;
    EXPECT_EQ(key("Select" + k + "1"), 1) << k;
    // Reading 0 would not show that the number was saved, since keys that were never written read
    // as 0 too.
    EXPECT_TRUE(store->hasKey(k)) << k;
    EXPECT_EQ(key(k), 0) << k;
  }
  for (auto* items : {&walker, &house}) {
    EXPECT_EQ((*items)[0].bg->sprite, selected);
    EXPECT_FALSE((*items)[0].lock->activeSelf());
    for (size_t i = 1; i < items->size(); ++i) {
      EXPECT_TRUE((*items)[i].lock->activeSelf()) << i;
      EXPECT_EQ((*items)[i].bg->sprite, locked) << "a locked item keeps its own background";
    }
  }
  EXPECT_EQ(played(0), 2) << "one click for each selected item refreshed";
  EXPECT_EQ(left(Spin_Item::Player), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(left(Spin_Item::House), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(walkerWheel->Spin_Tag.get()->text, "100");

  // The grant happens once: a player who later chose skin 3 keeps it on the next opening.
  root->setActive(false);
  store->setInt("SelectPlayer1", 0);
  store->setInt("Player3", 1);
  store->setInt("SelectPlayer3", 1);
  root->setActive(true);
  EXPECT_EQ(key("SelectPlayer1"), 0);
  // The test never writes this key itself. Reopening the shop works it out from SelectPlayer3, as
  // 3 - 1 = 2.
  EXPECT_EQ(key("Player"), 2);
}

TEST_F(ShopTest, SelectingAnOwnedSkinMovesTheSelectionAndSavesItsNumber) {
  // Ownership has to be in the store before the shop opens, so that item 4 comes up unlocked.
  ownWalkers({4});
  openShop();
  log.clear();
  walker[3].button->click();
  EXPECT_EQ(key("SelectPlayer1"), 0);
  // The item that loses the selection changes to the owned background and stays unlocked; it must
  // not fall back to the locked look.
  EXPECT_EQ(walker[0].bg->sprite, owned);
  EXPECT_FALSE(walker[0].lock->activeSelf());
  EXPECT_EQ(key("SelectPlayer4"), 1);
  EXPECT_EQ(key("Player"), 3);
  EXPECT_EQ(walker[3].bg->sprite, selected);
  EXPECT_EQ(played(0), 1);
  EXPECT_EQ(key("House"), 0) << "the other kind keeps its selection";
  EXPECT_EQ(key("SelectHouse1"), 1);

  // Pressing it again keeps it and clicks again; a locked skin does nothing, silently.
  walker[3].button->click();
  EXPECT_EQ(key("Player"), 3);
  EXPECT_EQ(played(0), 2);
  walker[2].button->click();
  EXPECT_EQ(key("Player"), 3);
  EXPECT_EQ(key("SelectPlayer3"), 0);
  EXPECT_EQ(played(0), 2);

  // Houses switch the same way, through their own kind only.
  store->setInt("House2", 1);
  // House2 was stored after the shop had opened, so this click works only because ownership is
  // read from the store at the time of the click.
  house[1].button->click();
  EXPECT_EQ(key("House"), 1);
  EXPECT_EQ(key("SelectHouse1"), 0);
  EXPECT_EQ(key("Player"), 3);
}

TEST_F(ShopTest, AReopenedShopSelectsOnceAClick) {
  ownWalkers({2});
  openShop();
  // Closing and reopening runs the items' enabling code a second time. If that added a second
  // click handler, the single click below would sound twice.
  root->setActive(false);
  root->setActive(true);
  log.clear();
  walker[1].button->click();
  EXPECT_EQ(played(0), 1);
  EXPECT_EQ(key("Player"), 1);
}

TEST_F(ShopTest, OpeningATabShrinksTheOtherKindAndPopsItsItemsInOneAfterAnother) {
  openShop();
  houseWheel->object().setActive(true);
  walkerWheel->object().setActive(false);
  for (auto& w : walker) EXPECT_EQ(w.item->transform().localScale(), (fp::Vec3{0, 0, 0}));
  // Setting the houses to zero by hand gives the pop-in a known start, so the sizes checked below
  // come from the animation alone.
  for (auto& h : house) h.item->transform().setLocalScale({0, 0, 0});
  engine.runFrames(3);  // 0.05 s: the first item is on its way, the second has not begun
  EXPECT_GT(house[0].item->transform().localScale().x, 0);
  EXPECT_EQ(house[1].item->transform().localScale().x, 0);
  engine.runFrames(6);  // 0.15 s: the second is popping
  EXPECT_FLOAT_EQ(house[0].item->transform().localScale().x, 1);
  EXPECT_GT(house[1].item->transform().localScale().x, 0);
  EXPECT_EQ(house[2].item->transform().localScale().x, 0);
  seconds(0.6);
  // The finished scale has a z of 0, so compare against (1, 1, 0) and not against a uniform 1.
  for (auto& h : house) EXPECT_EQ(h.item->transform().localScale(), (fp::Vec3{1, 1, 0}));

  // Closing the shop shrinks every item until a tab pops them in again.
  root->setActive(false);
  for (auto* items : {&walker, &house})
    for (auto& it : *items) EXPECT_EQ(it.item->transform().localScale(), (fp::Vec3{0, 0, 0}));
}

TEST_F(ShopTest, TabButtonsSwitchTheWheelsAndAreOffWhileASpinRuns) {
  store->setInt("CoinCounter", 100);
  openShop();
  // Gives a tab button the wheel it opens and the wheel it closes. The two calls below are mirror
  // images, so exactly one wheel is on after each switch.
  auto tabOf = [&](fp::Button* b, game::Spin* show, game::Spin* hide) {
    auto* tab = b->object().addComponent<game::ShopTab>();
    tab->Show = {fp::Handle<fp::SceneObject>(&show->object())};
    tab->Hide = {fp::Handle<fp::SceneObject>(&hide->object())};
  };
  tabOf(walkerTab, walkerWheel, houseWheel);
  tabOf(houseTab, houseWheel, walkerWheel);
  engine.runFrames(1);
  log.clear();
  houseTab->click();
  EXPECT_TRUE(houseWheel->object().activeSelf());
  EXPECT_FALSE(walkerWheel->object().activeSelf());
  EXPECT_EQ(played(0), 1);
  houseTab->click();  // the open tab: nothing changes, nothing sounds
  EXPECT_EQ(played(0), 1);
  seconds(1);
  EXPECT_EQ(house[5].item->transform().localScale(), (fp::Vec3{1, 1, 0}));

  houseWheel->spinButton.get()->click();
  // The spin started on the line above has switched the tab buttons off, so this click must not
  // get through.
  walkerTab->click();
  EXPECT_TRUE(houseWheel->object().activeSelf()) << "a spin keeps its tab open";
  seconds(5.6);
  EXPECT_EQ(key("House2"), 1);
  walkerTab->click();
  EXPECT_TRUE(walkerWheel->object().activeSelf());
}

// ---- spins ----------------------------------------------------------------------------------

/// Index in the manager's list of each new highlight (an item whose lock the wheel lifted).
struct HighlightWatch {
  std::vector<int> order;
  // Holds the index lit at the last sample, or -1 when none was.
  int lit = -1;
  // Call this once a frame, before the frame is run. An index is recorded only when it differs
  // from the last sample. A dark sample resets lit to -1, so the same item lit again after a gap
  // counts as a new highlight, which lets the tests notice repeats.
  void sample(const std::vector<fp::Handle<game::UnlockItem>>& list) {
    int now = -1;
    for (size_t i = 0; i < list.size(); ++i)
      if (auto* it = list[i].get(); it && !it->Lock.get()->activeSelf()) now = int(i);
    if (now != -1 && now != lit) order.push_back(now);
    lit = now;
  }
};

TEST_F(ShopTest, ASpinTakesThePriceAtOnceAndAlwaysWinsTheFirstSkinNotOwned) {
  store->setInt("CoinCounter", 250);
  openShop();
  log.clear();
  walkerWheel->spinButton.get()->click();
  EXPECT_EQ(key("CoinCounter"), 150) << "the price leaves the balance at once";
  EXPECT_TRUE(walkerWheel->alreadyRun);
  EXPECT_FALSE(walkerWheel->spinButton.get()->interactable());
  EXPECT_FALSE(walkerTab->enabled());
  EXPECT_FALSE(houseTab->enabled());
  EXPECT_EQ(played(0), 1);

  // A click while it runs does nothing.
  walkerWheel->spinButton.get()->setInteractable(true);
  // The button has just been made interactable again, so only alreadyRun is left to turn this
  // second call away.
  walkerWheel->Spin_Click();
  EXPECT_EQ(key("CoinCounter"), 150);

  // The counter counts down one a frame.
  engine.runFrames(10);
  // Ten frames at one coin each bring the text from 250 to 240, while the saved balance is already
  // 150.
  EXPECT_EQ(number(counters.text[0].text), 240);

  // Twelve highlights over 4.8 s after the first 0.3 s; never the prize first, never twice in a row.
  const std::vector<fp::Handle<game::UnlockItem>> list = shop->Player_Spin;
  // The list taken above is a copy. The manager drops the won item from its own list, but here
  // index 0 stays skin 2 for the whole spin, so the recorded indexes keep their meaning.
  HighlightWatch watch;
  // The ten frames already run for the counter belong to the spin, so the clock starts at 10 and
  // not at 0.
  int frames = 10;
  // The stored key marks the moment of the award. The limit of 600 frames, or ten seconds, ends
  // the loop if no prize ever comes.
  while (key("Player2") == 0 && frames < 600) {
    watch.sample(list);
    engine.runFrames(1), ++frames;
  }
  // That is 0.3 + 4.8 = 5.1 s, or 306 frames; the tolerance allows six frames either way.
  EXPECT_NEAR(frames / 60.0, 0.3 + 12 * 0.4, 0.1);
  ASSERT_EQ(watch.order.size(), 12u);
  EXPECT_NE(watch.order[0], 0);
  for (size_t i = 1; i < watch.order.size(); ++i) EXPECT_NE(watch.order[i], watch.order[i - 1]) << i;
  EXPECT_GE(played(1), 12);
  EXPECT_EQ(played(2), 1);

  // Won skin 2 whatever was lit: owned, not selected, particles, the lock off.
  EXPECT_EQ(key("Player2"), 1);
  // Winning gives ownership only. The selection stays on skin 1 until the player clicks the new
  // item.
  EXPECT_EQ(key("SelectPlayer2"), 0);
  EXPECT_EQ(key("Player"), 0);
  EXPECT_TRUE(walker[1].particles->isPlaying());
  EXPECT_FALSE(walker[1].lock->activeSelf());
  EXPECT_EQ(walker[1].bg->sprite, owned);
  EXPECT_EQ(left(Spin_Item::Player), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_TRUE(walkerWheel->alreadyRun) << "the wheel settles 0.2 s after the award";

  // Fifteen frames are just enough to pass the 0.2 s the wheel takes to settle.
  seconds(0.25);
  EXPECT_FALSE(walkerWheel->alreadyRun);
  EXPECT_TRUE(walkerTab->enabled());
  EXPECT_TRUE(walkerWheel->spinButton.get()->interactable());
  // The highlight lifts locks for show, so every item not won must have its lock back once the
  // wheel has settled.
  EXPECT_TRUE(walker[2].lock->activeSelf()) << "the next prize is locked again";
  for (int i = 2; i < 6; ++i) EXPECT_EQ(key("Player" + std::to_string(i + 1)), 0);

  // The next spin wins skin 3.
  walkerWheel->spinButton.get()->click();
  seconds(5.6);
  EXPECT_EQ(key("Player3"), 1);
  EXPECT_EQ(key("Player4"), 0);
  // Two spins at 100 each leave 50 of the 250 coins.
  EXPECT_EQ(key("CoinCounter"), 50);
}

TEST_F(ShopTest, WithTwoSkinsLeftTheHighlightAlternatesStartingOnTheSecond) {
  store->setInt("CoinCounter", 100);
  // With skin 1 granted on opening, this leaves just 5 and 6 to win.
  ownWalkers({2, 3, 4});
  openShop();
  ASSERT_EQ(left(Spin_Item::Player), (std::vector<int>{5, 6}));
  const std::vector<fp::Handle<game::UnlockItem>> list = shop->Player_Spin;
  walkerWheel->spinButton.get()->click();
  HighlightWatch watch;
  // The 330 frames are 5.5 s, a little over the 5.1 s to the award, and the stored key ends the
  // loop sooner.
  for (int f = 0; f < 330 && key("Player5") == 0; ++f) watch.sample(list), engine.runFrames(1);
  // Two rules fix the whole sequence: the first highlight is never the prize at index 0, and no
  // index comes twice in a row. With two entries that leaves 1, 0, 1, 0 and so on for all twelve
  // steps.
  EXPECT_EQ(watch.order, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(key("Player5"), 1);
  EXPECT_EQ(key("Player6"), 0);
  EXPECT_EQ(key("CoinCounter"), 0) << "a balance equal to the price allows the spin";
  seconds(0.3);
  EXPECT_EQ(left(Spin_Item::Player), (std::vector<int>{6}));
  EXPECT_TRUE(walkerWheel->spinButton.get()->interactable());
}

TEST_F(ShopTest, WithOneSkinLeftThePrizeComesAfterThePriceWithoutHighlights) {
  store->setInt("CoinCounter", 300);
  ownWalkers({2, 3, 4, 5});
  openShop();
  log.clear();
  walkerWheel->spinButton.get()->click();
  // The award is due 0.3 s after the click. This wait stops just short of it, and the next 0.1 s
  // passes it, at 0.35 s.
  seconds(0.25);
  EXPECT_EQ(key("Player6"), 0);
  seconds(0.1);
  EXPECT_EQ(key("Player6"), 1);
  EXPECT_EQ(played(1), 0);
  EXPECT_EQ(played(2), 1);
  EXPECT_TRUE(walkerWheel->alreadyRun);
  // The clock now stands at about 0.55 s, past the award at 0.3 s and the 0.2 s of settling.
  seconds(0.2);
  EXPECT_FALSE(walkerWheel->alreadyRun);
  EXPECT_FALSE(walkerWheel->spinButton.get()->interactable()) << "nothing is left to win";
  EXPECT_TRUE(walkerWheel->spinRewardButton.get()->interactable());
  EXPECT_FALSE(walker[5].lock->activeSelf());
  EXPECT_EQ(key("CoinCounter"), 200);

  // Opening the tab again: the spin button comes on, then goes off 2 s later.
  walkerWheel->object().setActive(false);
  walkerWheel->object().setActive(true);
  EXPECT_TRUE(walkerWheel->spinButton.get()->interactable());
  seconds(2.1);
  EXPECT_FALSE(walkerWheel->spinButton.get()->interactable());
}

TEST_F(ShopTest, TooFewCoinsOrNothingLeftTakesNoCoins) {
  // One coin short of the price; the test with two skins left covers a balance that exactly equals
  // it.
  store->setInt("CoinCounter", ShopTest::kPrice - 1);
  openShop();
  log.clear();
  walkerWheel->spinButton.get()->click();
  EXPECT_FALSE(walkerWheel->alreadyRun);
  EXPECT_EQ(key("CoinCounter"), 99);
  EXPECT_EQ(played(0), 0) << "no sound, no message";

  // Everything owned: the click switches the buttons off and marks the wheel as spinning.
  store->setInt("CoinCounter", 500);
  ownWalkers({2, 3, 4, 5, 6});
  // The keys were written while the shop was open, so its lists still hold the old entries until
  // they are rebuilt from the store.
  shop->Re_arrange_Items();
  walkerWheel->spinButton.get()->click();
  EXPECT_TRUE(walkerWheel->alreadyRun);
  EXPECT_FALSE(walkerWheel->spinButton.get()->interactable());
  EXPECT_FALSE(reward->interactable());
  // Longer than a full spin, so a prize that was still on its way would have shown up by now.
  seconds(6);
  EXPECT_EQ(key("CoinCounter"), 500);
  EXPECT_EQ(played(2), 0);
  EXPECT_TRUE(walkerTab->enabled()) << "no spin ran, so the tabs were never switched off";
}

TEST_F(ShopTest, AWheelSwitchedOffMidSpinKeepsThePriceAndAwardsNothing) {
  store->setInt("CoinCounter", 100);
  openShop();
  walkerWheel->spinButton.get()->click();
  seconds(1);
  walkerWheel->object().setActive(false);
  seconds(8);
  EXPECT_EQ(key("CoinCounter"), 0);
  EXPECT_EQ(key("Player2"), 0);
  EXPECT_TRUE(walkerWheel->alreadyRun);
  EXPECT_FALSE(walkerTab->enabled());
  EXPECT_FALSE(houseTab->enabled());
  // Back on, the wheel still counts as spinning: a click takes nothing.
  store->setInt("CoinCounter", 100);
  walkerWheel->object().setActive(true);
  walkerWheel->spinButton.get()->click();
  seconds(6);
  EXPECT_EQ(key("CoinCounter"), 100);
  EXPECT_EQ(key("Player2"), 0);
}

TEST_F(ShopTest, TheHouseWheelWinsHouses) {
  store->setInt("CoinCounter", 100);
  openShop();
  // The house wheel goes on before the walker wheel goes off, the same order as in the tab test
  // above.
  houseWheel->object().setActive(true);
  walkerWheel->object().setActive(false);
  houseWheel->spinButton.get()->click();
  seconds(5.6);
  EXPECT_EQ(key("House2"), 1);
  // Both kinds have a skin 2, so this checks that the award used the wheel's own kind for its key.
  EXPECT_EQ(key("Player2"), 0);
  EXPECT_EQ(left(Spin_Item::House), (std::vector<int>{3, 4, 5, 6}));
}

// ---- the reward button ----------------------------------------------------------------------

TEST_F(ShopTest, WithoutAnAdvertisingManagerTheRewardButtonPaysNothing) {
  // The instance is global. A manager left over from another test would answer the click and make
  // this test meaningless.
  ASSERT_EQ(game::AdsManager::Instance, nullptr);
  store->setInt("CoinCounter", 10);
  openShop();
  log.clear();
  reward->click();
  seconds(1);
  EXPECT_EQ(key("CoinCounter"), 10);
  EXPECT_EQ(played(0), 0);
  EXPECT_EQ(number(counters.text[0].text), 10);
}

TEST_F(ShopTest, AWatchedAdvertisementPaysFiftyCoinsCountedUpOneAFrame) {
  // Stands in for the advertising manager and keeps each reward callback in a list, so the test
  // decides when an advertisement counts as watched.
  fp::test::RecordingAds ads;
  store->setInt("CoinCounter", 10);
  openShop();
  log.clear();
  reward->click();
  ASSERT_EQ(ads.rewards.size(), 1u);
  EXPECT_EQ(key("CoinCounter"), 10) << "nothing until the advertisement reports its reward";
  ads.rewards[0]();
  EXPECT_EQ(key("CoinCounter"), 60);
  EXPECT_EQ(played(0), 1);
  // Twenty frames take the text from 10 to 30. The forty after them are more than the thirty still
  // needed, so the text must stop at 60 and not run past it.
  engine.runFrames(20);
  EXPECT_EQ(number(counters.text[0].text), 30);
  engine.runFrames(40);
  EXPECT_EQ(number(counters.text[0].text), 60);

  // A reopened shop asks for one advertisement a click; a reward after the shop closed still pays.
  root->setActive(false);
  root->setActive(true);
  reward->click();
  // The list still holds the first request, so 2 means that this click added exactly one.
  EXPECT_EQ(ads.rewards.size(), 2u);
  engine.destroy(root);
  engine.runFrames(1);
  // The callback outlives the shop that asked for it, so it must pay without touching the shop's
  // objects: 60 + 50 = 110.
  ads.rewards[1]();
  EXPECT_EQ(key("CoinCounter"), 110);
}

}  // namespace
