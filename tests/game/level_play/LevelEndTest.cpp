// No dead ends around a level: numbers outside the shipped levels, the bonus and the hint's
// advertisement face with no advertisement ready, a second press after a win, the last level.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/advertising/AdsManager.h"
#include "game/hazards/DiamondCollect.h"
#include "game/level_play/GameManager.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/GameWorld.h"
#include "support/RuleLevel.h"
#include "support/RecordingAds.h"

namespace {

using fp::test::GameWorld;
using fp::test::RuleLevel;

int loads(GameWorld& w) { return w.engine().scenes().loadCount(); }
game::GameManager& state() { return *game::GameManager::Instance; }
int shipped() { return game::GameManager::Instance->Max_Levels; }

using fp::test::NoAds;
using fp::test::RecordingAds;

fp::Button* button(fp::SceneObject* o) { return o ? o->getComponent<fp::Button>() : nullptr; }

// A level won with `diamonds` collected, the level-complete panel open.
void win(GameWorld& w, int level, int diamonds) {
  w.settings().setInt("Unlock_Levels", level - 1);
  w.startLevel(level);
  if (auto* d = w.level()->object().getComponentInChildren<game::DiamondCollect>()) d->val(diamonds);
  w.manager()->LevelDecision(true);
  w.frames(1);
}

// ---- level numbers outside the shipped levels ----------------------------------------------

struct OutOfRange {
  int levelNo;   // GameManager.LevelNo handed to the scene; 1000 stands for "the count of shipped levels"
  int expected;  // the level that opens, from 1; 0 stands for the last shipped level
};

class OutOfRangeTest : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(OutOfRangeTest, ALevelNumberOutsideTheShippedLevelsOpensARealLevelAndSaysSo) {
  RuleLevel w("walkers");
  w.startLevel(1);
  const int n = shipped();
  const int levelNo = GetParam().levelNo == 1000 ? n : GetParam().levelNo;
  const int expected = GetParam().expected == 0 ? n : GetParam().expected;
  w.install("pair", expected);  // the level that should open alone has a pink walker
  fp::LogCapture log;
  state().LevelNo = levelNo;
  w.engine().scenes().loadScene("GamePlay");
  w.frames(12);
  ASSERT_NE(w.level(), nullptr);
  EXPECT_NE(w.drawer("Pink"), nullptr) << "level " << expected << "'s template is placed";
  EXPECT_EQ(w.manager()->Level_Text->text, "Level " + std::to_string(expected));
  EXPECT_EQ(state().LevelNo, expected - 1);
  EXPECT_TRUE(log.contains("Level " + std::to_string(levelNo + 1) + " is not a shipped level"));
}

INSTANTIATE_TEST_SUITE_P(Numbers, OutOfRangeTest,
                         ::testing::Values(OutOfRange{1000, 0},  // one past the last: the newest level
                                           OutOfRange{998, 0},   // far past it
                                           OutOfRange{-1, 1},    // what the last level's win leaves: wraps
                                           OutOfRange{-5, 1}));

TEST(LevelEndTest, TheHintIsNeverSpentWithoutALevel) {
  RuleLevel w("walkers");
  w.startLevel(1);
  w.engine().destroyImmediate(&w.level()->object());
  ASSERT_EQ(w.level(), nullptr);
  w.manager()->Give_Hint(false);
  EXPECT_EQ(w.settings().getInt("Hint"), 2);
  EXPECT_EQ(w.settings().getInt("Already_Hint"), 0);
  EXPECT_EQ(w.manager()->Counter->text, "2");
}

// ---- the bonus and the hint's advertisement face -------------------------------------------

TEST(LevelEndTest, WithoutAReadyAdvertisementTheBonusTakesNoPressAndClaimStillPaysAndGoesOn) {
  for (bool withManager : {true, false}) {
    SCOPED_TRACE(withManager ? "an ad manager with nothing ready" : "no ad manager");
    RuleLevel w("walkers");
    std::unique_ptr<RecordingAds> notReady;
    std::unique_ptr<NoAds> none;
    if (withManager) {
      notReady = std::make_unique<RecordingAds>();
      notReady->rewardReady = false;
    } else {
      none = std::make_unique<NoAds>();
    }
    win(w, 5, 3);
    fp::Button* bonus = w.manager()->Bonus_Button.get();
    ASSERT_NE(bonus, nullptr);
    EXPECT_FALSE(bonus->interactable());
    EXPECT_FALSE(bonus->click());
    w.manager()->Give_Germs(true);  // even called directly, the press is not taken
    EXPECT_FALSE(w.manager()->nextSceneAsked());
    if (notReady) {
      EXPECT_EQ(notReady->count("Show_Ad_Reward"), 0);
    }
    const int before = loads(w);
    w.manager()->Give_Germs(false);
    EXPECT_EQ(w.settings().getInt("CoinCounter"), 3);
    w.seconds(1.3);
    EXPECT_EQ(loads(w), before + 1);
    EXPECT_EQ(state().LevelNo, 5);  // level 6
  }
}

TEST(LevelEndTest, AReadyAdvertisementMakesTheBonusAvailableAndADroppedOneStillLetsClaimPay) {
  RuleLevel w("walkers");
  RecordingAds ads;
  win(w, 5, 3);
  fp::Button* bonus = w.manager()->Bonus_Button.get();
  ASSERT_TRUE(bonus->interactable());
  EXPECT_TRUE(bonus->click());
  EXPECT_EQ(ads.count("Show_Ad_Reward"), 1);
  ads.rewardReady = false;  // the advertisement is closed early: no reward comes
  w.frames(1);
  EXPECT_FALSE(bonus->interactable());
  const int before = loads(w);
  w.manager()->Give_Germs(false);  // a second press: on at once, with the collected gems
  w.frames(1);
  EXPECT_EQ(loads(w), before + 1);
  EXPECT_EQ(w.settings().getInt("CoinCounter"), 3);
  EXPECT_EQ(state().LevelNo, 5);
}

TEST(LevelEndTest, TheHintsAdvertisementFaceIsUnavailableUntilAnAdvertisementIsReady) {
  RuleLevel w("walkers");
  RecordingAds ads;
  ads.rewardReady = false;
  w.settings().setInt("Update", 1);
  w.settings().setInt("Hint", 0);
  w.startLevel(1);
  ASSERT_TRUE(w.manager()->Hint_Ad->activeSelf());
  fp::Button* hint = button(w.manager()->Hint.get());
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->interactable());
  EXPECT_FALSE(hint->click());
  w.manager()->Give_Hint(false);
  EXPECT_EQ(ads.count("Show_Ad_Reward"), 0);
  ads.rewardReady = true;
  w.frames(1);
  EXPECT_TRUE(hint->interactable());
  EXPECT_TRUE(hint->click());
  ASSERT_EQ(ads.count("Show_Ad_Reward"), 1);
  ads.payReward();
  EXPECT_EQ(w.settings().getInt("Hint"), 1);
  EXPECT_TRUE(w.manager()->Hint_Count->activeSelf());
  ads.rewardReady = false;
  w.frames(1);
  EXPECT_TRUE(hint->interactable());  // the count face needs no advertisement
}

// ---- a second press after a win ------------------------------------------------------------

struct SecondPress {
  const char* name;
  std::function<void(game::GamePlayManager&)> first, second;
  int nextLevelNo;  // -1: the level just played
};

void PrintTo(const SecondPress& p, std::ostream* os) { *os << p.name; }

class SecondPressTest : public ::testing::TestWithParam<SecondPress> {};

TEST_P(SecondPressTest, ASecondPressLoadsAtOnceAndPaysTheGemsOnce) {
  RuleLevel w("walkers");
  RecordingAds ads;
  win(w, 5, 3);
  const int before = loads(w);
  GetParam().first(*w.manager());
  w.frames(2);
  EXPECT_EQ(loads(w), before);  // the flight (or the advertisement) is still on
  GetParam().second(*w.manager());
  w.frames(1);
  EXPECT_EQ(loads(w), before + 1);
  EXPECT_EQ(w.settings().getInt("CoinCounter"), 3);
  EXPECT_EQ(state().LevelNo, GetParam().nextLevelNo < 0 ? 4 : GetParam().nextLevelNo);
  w.seconds(1.5);
  EXPECT_EQ(loads(w), before + 1);  // the first press's reload never comes
  EXPECT_EQ(w.settings().getInt("CoinCounter"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, SecondPressTest,
    ::testing::Values(
        SecondPress{"ClaimClaim", [](auto& m) { m.Give_Germs(false); }, [](auto& m) { m.Give_Germs(false); }, 5},
        SecondPress{"BonusUnpaidThenClaim", [](auto& m) { m.Give_Germs(true); }, [](auto& m) { m.Give_Germs(false); },
                    5},
        SecondPress{"RetryThenClaim", [](auto& m) { m.Retry(); }, [](auto& m) { m.Give_Germs(false); }, 5},
        SecondPress{"RetryRetry", [](auto& m) { m.Retry(); }, [](auto& m) { m.Retry(); }, -1},
        SecondPress{"BonusUnpaidThenRetry", [](auto& m) { m.Give_Germs(true); }, [](auto& m) { m.Retry(); }, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelEndTest, ASecondPressDuringTheBonusCountUpPaysTheBonusToo) {
  RuleLevel w("walkers");
  RecordingAds ads;
  win(w, 5, 0);
  w.manager()->Give_Germs(true);
  ads.payReward();  // the count-up starts: at least 5 gems
  w.frames(2);
  w.manager()->Give_Germs(false);
  w.frames(1);
  EXPECT_GE(w.settings().getInt("CoinCounter"), 5);
  EXPECT_LT(w.settings().getInt("CoinCounter"), 20);
  EXPECT_EQ(state().LevelNo, 5);
}

// ---- the last level and the collected line -------------------------------------------------

TEST(LevelEndTest, TheLastLevelsPanelSaysAllLevelsDoneAndASecondPressGoesOnToLevelOne) {
  RuleLevel w("walkers");
  w.install("pair", 1);  // level 1 alone has a pink walker
  w.startLevel(1);
  const int last = shipped();
  win(w, last, 0);
  EXPECT_TRUE(w.manager()->All_Done->activeSelf());
  w.manager()->Give_Germs(true);  // no advertisement: not taken
  w.manager()->Retry();           // the first press: replays the last level after its (empty) flight
  w.manager()->Give_Germs(false);
  w.frames(1);
  EXPECT_EQ(state().LevelNo, 0);
  w.frames(12);
  EXPECT_NE(w.drawer("Pink"), nullptr) << "level 1 is placed again";
  EXPECT_FALSE(w.manager()->All_Done->activeSelf());
  win(w, 2, 0);
  EXPECT_FALSE(w.manager()->All_Done->activeSelf());
}

TEST(LevelEndTest, TheCollectedLineShowsOnlyWhenSomethingWasCollected) {
  for (int diamonds : {0, 2}) {
    RuleLevel w("walkers");
    win(w, 5, diamonds);
    EXPECT_EQ(w.manager()->Collected_Germs->object().activeInHierarchy(), diamonds > 0) << diamonds;
  }
}

}  // namespace

namespace {

TEST(LevelEndTest, AWinLiftsTheGemCounterAboveTheDim) {
  RuleLevel w("walkers");
  w.startLevel(1);
  game::GamePlayManager* m = w.manager();
  ASSERT_TRUE(m->Gem_Counter_Front);
  m->LevelDecision(true);
  EXPECT_EQ(m->Germs_Bar->object().parent(), m->Gem_Counter_Front.get());
}

}  // namespace
