/*
 * Drives one coin manager through its payout forms and compares the saved balance, the shown
 * count, the counter texts, the coins in the air and the sounds. A CoinAnimation call that saves
 * changes the balance at once; the displayed number follows later, as coins land or as a per-frame
 * count runs. The two numbers sit under separate store keys, CoinCounter and Coins, so a test can
 * see them apart. Opening a screen comes before a payout, because its registry tells the manager
 * where coins go and which texts to write.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CoinRig.h"
#include "game/progress/CounterText.h"
#include "platform/render/Camera.h"
#include "platform/tween/ParticleSystem.h"
#include "platform/ui/Canvas.h"

namespace {

using game::AnimType;
using game::AnimWay;
using game::Animation_Set;
using game::ProcessType;
using gametest::CoinTest;

int number(const fp::Text* t) { return game::parseDecimalOrZero(t->text); }

// ---- pool -----------------------------------------------------------------------------------

TEST_F(CoinTest, PoolHoldsElevenIdleCoinsUnderChildZeroAndGrowsByElevenOnEveryEnable) {
  // The pool is filled when the manager is enabled, which the fixture has already done. Idle coins
  // wait as inactive children of the holder, already at the 0.5 scale given by CoinSize.
  ASSERT_EQ(coins->coins_Queue.size(), 11u);
  ASSERT_EQ(coinHolder->childCount(), 11u);
  for (auto& c : coinHolder->children()) {
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->name(), "Coin");
    EXPECT_EQ(c->transform().localScale(), (fp::Vec3{0.5f, 0.5f, 0.5f}));
  }
  // Switching the object off and on runs the enable step again. It adds eleven coins to those
  // already there, 11 + 11 = 22, so code that toggles the manager gets a larger pool.
  coins->object().setActive(false);
  coins->object().setActive(true);
  EXPECT_EQ(coins->coins_Queue.size(), 22u);
  EXPECT_EQ(coinHolder->childCount(), 22u);
}

// ---- worth per coin -------------------------------------------------------------------------

struct FlightCase {
  const char* name;
  int amount;
  size_t launched;
  int worth;  // of every coin; 0 where it depends on how many coins were idle at launch
  // For 25 this is 10 coins * 2 = 20; the other 5 reach the balance but not the shown count.
  int rise;   // of the shown count once every coin has landed
};

class FlightTest : public CoinTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlightTest, BalanceChangesFirstThenEachLandingCoinAddsItsWorthWithTheCoinSound) {
  const FlightCase c = GetParam();
  store->setInt("CoinCounter", 40);
  gametest::Screen s = openScreen();
  ASSERT_EQ(s.text[0].text->text, "40");

  // The first flag saves the amount, the second picks the text counters, and the 0 after them is
  // the index of the target counter.
  coins->CoinAnimation(c.amount, {-2, -5}, ProcessType::Add, AnimWay::Coins, true, true, 0, AnimType::CoinAnim,
                       Animation_Set::Original);
  EXPECT_EQ(balance(), 40 + c.amount);
  EXPECT_EQ(shown(), 40);
  EXPECT_EQ(flying(), 0u);  // nothing leaves before Animation_Delay

  // The frame the coins leave, they stand at their launch points.
  int frames = 0;
  while (flying() == 0 && frames < 20) engine.runFrames(1), ++frames;
  // The loop above gives up after 20 frames, so a flight that fails to start is reported by the
  // assertions here instead of hanging the test.
  EXPECT_GE(frames, 6);  // Animation_Delay is 0.1 s
  ASSERT_EQ(flying(), c.launched);
  EXPECT_EQ(coins->coins_Queue.size(), 11u - c.launched);
  // Handles are taken while the coins fly, because a landed coin is inactive again and could not
  // be told from one that stayed in the pool.
  std::vector<fp::Handle<fp::SceneObject>> launched;
  for (auto& coin : coinHolder->children()) {
    if (!coin->activeSelf()) continue;
    launched.emplace_back(coin.get());
    const fp::Vec3 p = coin->transform().position();
    // Launch points vary along x alone: with Spread 1.5 around x = -2 they lie between -3.5 and
    // -0.5, while y keeps the given -5.
    EXPECT_FLOAT_EQ(p.y, -5);
    EXPECT_LE(std::abs(p.x + 2), 1.5f);
  }

  // Frame by frame: the number rises by the worth of each coin that landed, each with one sound.
  size_t wasFlying = flying(), wasSounds = sound.effects();
  int wasShown = number(s.text[0].text);
  for (int f = 0; f < 60; ++f) {
    engine.runFrames(1);
    // A landing is seen as a drop in the number of active coins. Several may land in one frame: at
    // a worth of 10, three landings must raise the text by 30 and play three sounds.
    const size_t landed = wasFlying - flying();
    if (c.worth > 0) {
      EXPECT_EQ(number(s.text[0].text) - wasShown, int(landed) * c.worth) << "frame " << f;
    }
    EXPECT_EQ(sound.effects() - wasSounds, landed) << "frame " << f;
    wasFlying = flying(), wasSounds = sound.effects(), wasShown = number(s.text[0].text);
  }
  EXPECT_EQ(flying(), 0u);
  EXPECT_EQ(coins->coins_Queue.size(), 11u);
  EXPECT_EQ(shown(), 40 + c.rise);
  EXPECT_EQ(s.text[0].text->text, std::to_string(shown()));
  // What the integer division drops stays as a gap between the two numbers: for 15, ten coins of
  // worth 1 raise the count by 10 and leave 5.
  EXPECT_EQ(balance() - shown(), c.amount - c.rise);
  for (auto& coin : launched) {
    const fp::Vec3 p = coin->transform().position();
    EXPECT_NEAR(p.x, CoinTest::kIconAt.x, 1e-4);
    EXPECT_NEAR(p.y, CoinTest::kIconAt.y, 1e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(Amounts, FlightTest,
                         // Up to ten, every coin is worth 1; beyond, ten coins are worth amount / 10 each.
                         ::testing::Values(FlightCase{"Five", 5, 5, 1, 5}, FlightCase{"Seven", 7, 7, 1, 7},
                                           FlightCase{"Nine", 9, 9, 1, 9}, FlightCase{"Ten", 10, 10, 1, 10},
                                           FlightCase{"Eleven", 11, 10, 1, 10},
                                           FlightCase{"Fifteen", 15, 10, 1, 10},
                                           FlightCase{"TwentyFive", 25, 10, 2, 20},
                                           FlightCase{"Hundred", 100, 10, 10, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten of the eleven coins are busy when the second call comes. It saves its 30 at once, giving
// 130, but launches no coin, so the shown count ends at the 100 of the first flight.
TEST_F(CoinTest, SecondFlightWhileTheFirstIsInTheAirLaunchesNothingButPays) {
  gametest::Screen s = openScreen();
  coins->CoinAnimation(100, {}, ProcessType::Add, AnimWay::Coins, true, true, 0, AnimType::CoinAnim,
                       Animation_Set::Original);
  // Twelve frames lie past the 0.1 s delay and before the shortest flight of 0.3 s can end, so the
  // ten coins are in the air together.
  engine.runFrames(12);
  ASSERT_EQ(flying(), 10u);
  coins->CoinAnimation(30, {}, ProcessType::Add, AnimWay::Coins, true, true, 0, AnimType::CoinAnim,
                       Animation_Set::Original);
  EXPECT_EQ(balance(), 130);
  size_t most = 0;
  for (int f = 0; f < 90; ++f) {
    engine.runFrames(1);
    most = std::max(most, flying());
  }
  EXPECT_EQ(most, 10u);
  EXPECT_EQ(shown(), 100);
  EXPECT_EQ(s.text[0].text->text, "100");
  EXPECT_EQ(sound.effects(), 10u);
  EXPECT_EQ(coins->coins_Queue.size(), 11u);
}

// With the save flag off, coins still fly and sound, but neither stored number moves.
TEST_F(CoinTest, FlightWithoutSavingLandsWithSoundAndLeavesTheNumber) {
  gametest::Screen s = openScreen();
  coins->CoinAnimation(6, {}, ProcessType::Add, AnimWay::Coins, false, true, 0, AnimType::CoinAnim,
                       Animation_Set::Original);
  engine.runFrames(9);
  EXPECT_EQ(flying(), 6u);
  engine.runFrames(60);
  EXPECT_EQ(sound.effects(), 6u);
  EXPECT_EQ(balance(), 0);
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(s.text[0].text->text, "0");
}

// ---- counters -------------------------------------------------------------------------------

TEST_F(CoinTest, OpeningAScreenResetsTheShownCountAndShowsTheBalanceOnEveryTextCounter) {
  store->setInt("CoinCounter", 70);
  store->setInt("Coins", 3);
  // The raised flag and a shown count that differs from the balance make both resets visible:
  // opening must lower the flag and turn 3 into 70.
  coins->isDisable = true;
  gametest::Screen s = openScreen(2, 1);
  EXPECT_EQ(game::Targets::instance, s.targets);
  EXPECT_FALSE(coins->isDisable);
  EXPECT_EQ(shown(), 70);
  EXPECT_EQ(s.text[0].text->text, "70");
  EXPECT_EQ(s.text[1].text->text, "70");
  EXPECT_EQ(s.simple[0].text->text, "0");

  // A flight to counter 0: the other counter shows the new balance at once, counter 0 as coins land.
  coins->CoinAnimation(5, {}, ProcessType::Add, AnimWay::Coins, true, true, 0, AnimType::CoinAnim,
                       Animation_Set::Original);
  // Counter 1 is not the target of the coins, so it jumps to 75 in the call itself, while counter
  // 0 waits for the landings.
  EXPECT_EQ(s.text[1].text->text, "75");
  EXPECT_EQ(s.text[0].text->text, "70");
  engine.runFrames(60);
  EXPECT_EQ(s.text[0].text->text, "75");
}

TEST_F(CoinTest, OpeningAScreenPutsTheManagersCanvasOnTheScenesCamera) {
  // Canvas and camera are created after the manager woke, so the lookup has to happen when the
  // screen opens.
  auto* canvas = coins->object().addComponent<fp::Canvas>();
  auto* camera = engine.createObject("Main Camera")->addComponent<fp::Camera>();
  ASSERT_EQ(canvas->renderMode, fp::RenderMode::ScreenSpaceOverlay);
  openScreen();
  EXPECT_EQ(coins->m_Canvas.get(), canvas);
  EXPECT_EQ(coins->cam.get(), camera);
  EXPECT_EQ(canvas->renderMode, fp::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera.get(), camera);
}

TEST_F(CoinTest, ClosingTheScreenDisablesTheManagerAndTheLastRegistryIsTheCurrentOne) {
  gametest::Screen a = openScreen();
  gametest::Screen b = openScreen();
  EXPECT_EQ(game::Targets::instance, b.targets);
  b.object->setActive(false);
  EXPECT_TRUE(coins->isDisable);
  b.object->setActive(true);
  EXPECT_FALSE(coins->isDisable);
  engine.destroy(b.object);
  // The destruction is checked after a frame has run. The registry pointer is then null although
  // the first screen is still active; it does not fall back to that one.
  engine.runFrames(1);
  EXPECT_TRUE(coins->isDisable);
  EXPECT_EQ(game::Targets::instance, nullptr);
}

// ---- counting forms -------------------------------------------------------------------------

struct CountCase {
  const char* name;
  ProcessType process;
  int amount;
  // Direction of the count, +1 or -1; the number expected after k frames is 200 + step * k.
  int step;
};

class CountTest : public CoinTest, public ::testing::WithParamInterface<CountCase> {};

// The balance jumps in the call and the text walks after it. Subtracting 150 from 200 saves 50 at
// once, while frame 1 shows 199, frame 2 shows 198 and frame 150 shows 50.
TEST_P(CountTest, TextAnimCountsOneUnitPerFrameAfterTheBalanceChangedAtOnce) {
  const CountCase c = GetParam();
  store->setInt("CoinCounter", 200);
  gametest::Screen s = openScreen();
  coins->CoinAnimation(c.amount, {}, c.process, AnimWay::Particles, true, true, 0, AnimType::TextAnim,
                       Animation_Set::Original);
  EXPECT_EQ(balance(), 200 + c.step * c.amount);
  EXPECT_EQ(sound.effects(), 1u);
  for (int k = 1; k <= c.amount; ++k) {
    engine.runFrames(1);
    ASSERT_EQ(s.text[0].text->text, std::to_string(200 + c.step * k)) << "frame " << k;
    ASSERT_EQ(shown(), 200 + c.step * k);
  }
  engine.runFrames(5);
  EXPECT_EQ(shown(), balance());
  EXPECT_EQ(sound.effects(), 1u);
  EXPECT_EQ(flying(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Directions, CountTest,
                         ::testing::Values(CountCase{"Subtract150", ProcessType::Subtract, 150, -1},
                                           CountCase{"Add40", ProcessType::Add, 40, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two seconds start when the count ends, not at the call: after 30 frames and 1.9 s the burst
// is still there, and 0.2 s later it is gone.
TEST_F(CoinTest, ParticleFormShowsABurstWhileCountingAndRemovesItTwoSecondsAfter) {
  gametest::Screen s = openScreen();
  coins->CoinAnimation(30, {2, -3}, ProcessType::Add, AnimWay::Particles, true, true, 0, AnimType::CoinAnim,
                       Animation_Set::Original);
  fp::Handle<fp::SceneObject> burst = engine.findObject("Burst");
  ASSERT_TRUE(burst);
  EXPECT_EQ(burst->transform().position(), (fp::Vec3{2, -3, 0}));
  EXPECT_EQ(burst->transform().localScale(), (fp::Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(burst->getComponent<fp::ParticleSystem>()->isPlaying());
  EXPECT_EQ(sound.effects(), 1u);
  for (int k = 1; k <= 30; ++k) {
    engine.runFrames(1);
    ASSERT_EQ(s.text[0].text->text, std::to_string(k));
  }
  engine.runSeconds(1.9);
  EXPECT_TRUE(burst);
  engine.runSeconds(0.2);
  EXPECT_FALSE(burst);
  EXPECT_EQ(flying(), 0u);
}

struct ZeroCase {
  const char* name;
  AnimWay way;
  AnimType type;
  bool burst;
};

class ZeroTest : public CoinTest, public ::testing::WithParamInterface<ZeroCase> {};

// An amount of zero still plays its sound, and the particle form still shows its burst. The looks
// at 1 s and 2.1 s lie on both sides of the burst's two-second life.
TEST_P(ZeroTest, AmountZeroPlaysTheSoundOnceAndCountsNothing) {
  const ZeroCase c = GetParam();
  store->setInt("CoinCounter", 12);
  gametest::Screen s = openScreen();
  coins->CoinAnimation(0, {}, ProcessType::Add, c.way, true, true, 0, c.type, Animation_Set::Original);
  EXPECT_EQ(sound.effects(), 1u);
  engine.runSeconds(1);
  EXPECT_EQ(s.text[0].text->text, "12");
  EXPECT_EQ(balance(), 12);
  EXPECT_EQ(static_cast<bool>(engine.findObject("Burst")), c.burst);
  engine.runSeconds(1.1);
  EXPECT_EQ(engine.findObject("Burst"), nullptr);
  EXPECT_EQ(sound.effects(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Forms, ZeroTest,
                         ::testing::Values(ZeroCase{"Count", AnimWay::Particles, AnimType::TextAnim, false},
                                           ZeroCase{"Burst", AnimWay::Particles, AnimType::CoinAnim, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first flag leaves the balance alone and the second sends the count to the plain counters
// instead of the text ones.
TEST_F(CoinTest, FakeCountRunsThePlainCounterUpOnePerFrameAndSavesNothing) {
  store->setInt("CoinCounter", 9);
  gametest::Screen s = openScreen(1, 1);
  // Text that is no number counts as zero, so the first frame must show 1.
  s.simple[0].text->setText("n/a");
  coins->CoinAnimation(200, {}, ProcessType::Add, AnimWay::Coins, false, false, 0, AnimType::CoinAnim,
                       Animation_Set::Fake);
  EXPECT_EQ(sound.effects(), 1u);
  for (int k = 1; k <= 200; ++k) {
    engine.runFrames(1);
    ASSERT_EQ(s.simple[0].text->text, std::to_string(k)) << "frame " << k;
  }
  engine.runFrames(3);
  EXPECT_EQ(s.simple[0].text->text, "200");
  EXPECT_EQ(balance(), 9);
  EXPECT_EQ(shown(), 9);
  EXPECT_EQ(s.text[0].text->text, "9");
  EXPECT_EQ(sound.effects(), 1u);
}

TEST_F(CoinTest, FakeCountThatSavesChangesOnlyTheBalanceAndFakeCallWorksOnAnyCounter) {
  store->setInt("CoinCounter", 9);
  gametest::Screen s = openScreen(2);
  coins->CoinAnimation(4, {}, ProcessType::Subtract, AnimWay::Coins, true, true, 1, AnimType::CoinAnim,
                       Animation_Set::Fake);
  EXPECT_EQ(balance(), 5);
  EXPECT_EQ(s.text[0].text->text, "9");  // the fake form does not update the other counters
  engine.runFrames(10);
  EXPECT_EQ(s.text[1].text->text, "13");  // it only ever counts up
  EXPECT_EQ(shown(), 9);

  // FakeCall takes the counter object itself instead of an index and starts from the number
  // written there: 9 + 3 = 12.
  coins->FakeCall(3, s.text[0].object);
  engine.runFrames(10);
  EXPECT_EQ(s.text[0].text->text, "12");
  EXPECT_EQ(shown(), 9);
}

// ---- no counter screen open -----------------------------------------------------------------

struct ClosedCase {
  const char* name;
  AnimWay way;
  AnimType type;
  Animation_Set set;
  // A flight sounds as its coins land, so with nothing launched it is silent; the other forms
  // sound once in the call.
  size_t sounds;
};

class ClosedScreenTest : public CoinTest, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedScreenTest, BalanceStillChangesButNothingFliesOrCounts) {
  const ClosedCase c = GetParam();
  store->setInt("CoinCounter", 20);
  gametest::Screen s = openScreen(1, 1);
  s.object->setActive(false);
  ASSERT_TRUE(coins->isDisable);
  coins->CoinAnimation(40, {}, ProcessType::Add, c.way, true, true, 0, c.type, c.set);
  EXPECT_EQ(balance(), 60);
  // A flight would be in the air by now; the longer wait below covers a count of 40 frames and the
  // life of a burst.
  engine.runFrames(12);
  EXPECT_EQ(flying(), 0u);
  EXPECT_EQ(coins->coins_Queue.size(), 11u);
  engine.runSeconds(2.5);
  EXPECT_EQ(shown(), 20);
  EXPECT_EQ(s.text[0].text->text, "20");
  EXPECT_EQ(s.simple[0].text->text, "0");
  EXPECT_EQ(sound.effects(), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ClosedScreenTest,
    ::testing::Values(ClosedCase{"Flight", AnimWay::Coins, AnimType::CoinAnim, Animation_Set::Original, 0},
                      ClosedCase{"Count", AnimWay::Particles, AnimType::TextAnim, Animation_Set::Original, 1},
                      ClosedCase{"Burst", AnimWay::Particles, AnimType::CoinAnim, Animation_Set::Original, 1},
                      ClosedCase{"Fake", AnimWay::Coins, AnimType::CoinAnim, Animation_Set::Fake, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinTest, BurstStillShowsForTwoSecondsWithNoScreenOpen) {
  gametest::Screen s = openScreen();
  s.object->setActive(false);
  coins->CoinAnimation(40, {}, ProcessType::Add, AnimWay::Particles, true, true, 0, AnimType::CoinAnim,
                       Animation_Set::Original);
  fp::Handle<fp::SceneObject> burst = engine.findObject("Burst");
  ASSERT_TRUE(burst);
  engine.runSeconds(1.9);
  EXPECT_TRUE(burst);
  engine.runSeconds(0.2);
  EXPECT_FALSE(burst);
}

// Closing the screen does not recall coins in the air. They land, sound and bring the stored count
// to 10, while the text of the closed counter stays at 0.
TEST_F(CoinTest, CoinsLandingAfterTheScreenClosedStillMoveTheShownCountButWriteNoText) {
  gametest::Screen s = openScreen();
  coins->CoinAnimation(10, {}, ProcessType::Add, AnimWay::Coins, true, true, 0, AnimType::CoinAnim,
                       Animation_Set::Original);
  engine.runFrames(9);
  ASSERT_EQ(flying(), 10u);
  s.object->setActive(false);
  engine.runFrames(60);
  EXPECT_EQ(flying(), 0u);
  EXPECT_EQ(shown(), 10);
  EXPECT_EQ(s.text[0].text->text, "0");
  EXPECT_EQ(sound.effects(), 10u);
}

// ---- one manager ----------------------------------------------------------------------------

TEST_F(CoinTest, FirstManagerWinsLaterCopiesRemoveThemselvesAndTheFirstSurvivesLoads) {
  EXPECT_EQ(game::CoinManager::instance, coins);
  game::CoinManager* copy = makeManager();
  // The handle is taken before the frame that destroys the copy; the raw pointer must not be used
  // after that frame.
  fp::Handle<fp::SceneObject> copyObject(&copy->object());
  engine.runFrames(1);
  EXPECT_FALSE(copyObject);
  EXPECT_EQ(game::CoinManager::instance, coins);

  fp::Handle<fp::SceneObject> first(&coins->object());
  // The manager sits in the persistent scene, which is why replacing the active scene leaves it
  // and its eleven coins in place.
  EXPECT_EQ(coins->object().scene(), &engine.persistentScene());
  engine.replaceActiveScene("Next", 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(game::CoinManager::instance, coins);
  EXPECT_EQ(coins->coins_Queue.size(), 11u);

  engine.destroy(&coins->object());
  engine.runFrames(1);
  EXPECT_EQ(game::CoinManager::instance, nullptr);
}

}  // namespace
