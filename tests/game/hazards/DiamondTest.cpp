/*
 * Checks the diamond counter and its collectable diamonds, from the choice of levels that offer
 * them to the count shown as text. Progress has to be set before the level is activated, because
 * the counter decides on activation whether the level passes, and the diamonds are shown or hidden
 * accordingly. A contact with a collecting tag plays a sound, removes the diamond's collider and
 * starts a half-second flight to the Amount text; the count rises when the flight ends. The
 * fixture shares one engine, settings store, counter and list of diamond handles among these
 * steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../progress/CoinRig.h"
#include "game/hazards/DiamondCollect.h"
#include "game/hazards/HazardComponents.h"
#include "game/hazards/MoveDiamond.h"
#include "game/level_play/GameManager.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/UiSystem.h"

namespace {

/// Counts the trigger contacts a collector makes, to show that a contact really happened.
class Touches : public fp::Component {
 public:
  int entered = 0;
  void onTriggerEnter(fp::Collider2D&) override { ++entered; }
};

class DiamondTest : public ::testing::Test {
 protected:
  // Where the Amount text stands and a collected diamond flies to: about 10.3 units from a diamond
  // at the origin.
  static constexpr fp::Vec3 kAmountAt{5, 9, 0};

  /// The game state: which level is played, how many exist, and the newest unlocked one.
  void setProgress(int unlocked, int levelNo, int maxLevels) {
    store->setInt("Unlock_Levels", unlocked);
    fp::SceneObject* o = engine.createObject("GameManager");
    // Kept inactive while the fields are filled in, so that the manager starts with the level
    // numbers already set.
    o->setActive(false);
    auto* gm = o->addComponent<game::GameManager>();
    gm->LevelNo = levelNo;
    gm->Max_Levels = maxLevels;
    o->setActive(true);
  }

  /// A level object holding the counter and `n` diamonds side by side from the origin.
  void makeLevel(int n) {
    level = engine.createObject("Level");
    // Nothing below it starts until the counter has its text and the diamonds have their counter;
    // activating earlier would run them half wired.
    level->setActive(false);
    fp::SceneObject* panel = engine.createObject("Diamond Panel", level);
    fp::SceneObject* amount = engine.createObject("Amount", panel);
    amount->transform().setPosition(kAmountAt);
    fp::Text* text = amount->addComponent<fp::Text>();
    // Anything but "0", so that a test reading "0" shows that the counter reset it.
    text->setText("7");
    counter = panel->addComponent<game::DiamondCollect>();
    counter->Amount = text;
    for (int i = 0; i < n; ++i) {
      fp::SceneObject* d = engine.createObject("Diamond " + std::to_string(i), level);
      // Three units apart with boxes one unit wide, so a collector half a unit wide touches one
      // diamond at a time.
      d->transform().setPosition({float(3 * i), 0, 0});
      auto* box = d->addComponent<fp::BoxCollider2D>();
      box->setIsTrigger(true);
      box->setSize({1, 1});
      d->addComponent<game::MoveDiamond>()->diamond = counter;
      // Handles, because a collected diamond is destroyed and the tests ask whether it still
      // exists.
      diamonds.emplace_back(d);
    }
    level->setActive(true);
    engine.runFrames(1);  // the diamonds' first frame
  }

  /// A walker-like body with a tag, away from everything until moved.
  fp::SceneObject* collector(const std::string& tag) {
    fp::SceneObject* o = engine.createObject(tag + " collector");
    o->setTag(tag);
    o->transform().setPosition({-20, -20, 0});
    auto* rb = o->addComponent<fp::Rigidbody2D>();
    rb->setGravityScale(0);
    o->addComponent<fp::BoxCollider2D>()->setSize({0.5f, 0.5f});
    o->addComponent<Touches>();
    return o;
  }

  // Members are built in this order and destroyed in reverse: the store outlives the engine, and
  // the systems below need the engine to exist.
  std::unique_ptr<fp::SettingsStore> store = gametest::currentInMemoryStore();
  fp::Engine engine;
  fp::PhysicsSystem* physics = engine.addSystem(std::make_unique<fp::PhysicsSystem>());
  fp::TweenSystem* tweens = gametest::addTweens(engine);
  gametest::SoundRig sound = gametest::makeSoundRig(engine);
  fp::SceneObject* level = nullptr;
  game::DiamondCollect* counter = nullptr;
  std::vector<fp::Handle<fp::SceneObject>> diamonds;
};

// ---- which levels offer diamonds ------------------------------------------------------------

struct PassCase {
  const char* name;
  int unlocked;
  int levelNo;
  int maxLevels;
  bool pass;
};

class LevelPassTest : public DiamondTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(LevelPassTest, CounterStartsAtZeroAndDiamondsShowOnlyWhenTheLevelPasses) {
  const PassCase c = GetParam();
  setProgress(c.unlocked, c.levelNo, c.maxLevels);
  // Has to start capturing before the level is made, since the counter logs while it is being
  // activated.
  fp::LogCapture log;
  makeLevel(2);
  EXPECT_EQ(counter->Level_Pass, c.pass);
  EXPECT_EQ(counter->Amount->text, "0");
  EXPECT_EQ(counter->a, 0);
  // The number one below the unlocked level is expected in the log once: 3 unlocked gives "2", a
  // fresh install gives "-1".
  EXPECT_EQ(log.count(std::to_string(c.unlocked - 1)), 1);
  for (auto& d : diamonds) EXPECT_EQ(d->activeSelf(), c.pass) << d->name();
}

// The rows agree with one rule: a level passes when its number equals the unlocked one and is
// below the maximum. So 11 of 12 passes, while 12 of 12 fails although the two numbers match.
INSTANTIATE_TEST_SUITE_P(Levels, LevelPassTest,
                         ::testing::Values(PassCase{"NewestUnlocked", 3, 3, 12, true},
                                           PassCase{"OlderLevel", 3, 2, 12, false},
                                           PassCase{"FirstLevelFreshInstall", 0, 0, 12, true},
                                           PassCase{"FirstLevelReplayed", 4, 0, 12, false},
                                           PassCase{"LastLevel", 11, 11, 12, true},
                                           PassCase{"UnlockedPastTheLastLevel", 12, 12, 12, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiamondTest, HiddenDiamondOnAnOlderLevelIsNeverCollected) {
  setProgress(5, 1, 12);
  makeLevel(1);
  fp::SceneObject* walker = collector("Player");
  walker->transform().setPosition({0, 0, 0});
  engine.runSeconds(1);
  // The hidden diamond is inactive, so standing on its spot produces no contact at all, and the
  // checks below follow from that.
  EXPECT_EQ(walker->getComponent<Touches>()->entered, 0);
  EXPECT_EQ(counter->val(), 0);
  EXPECT_EQ(sound.effects(), 0u);
  EXPECT_TRUE(diamonds[0]);
}

// ---- collecting -----------------------------------------------------------------------------

struct TagCase {
  const char* tag;
  bool collects;
};

class CollectTest : public DiamondTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(CollectTest, OnlyCollectorTagsTakeTheDiamondAndItCountsWhenTheFlightEnds) {
  const TagCase c = GetParam();
  setProgress(2, 2, 12);
  makeLevel(1);
  // Usable until the flight ends and the object is destroyed; after that only the handle in
  // diamonds may be asked.
  fp::SceneObject* d = diamonds[0].get();
  fp::SceneObject* walker = collector(c.tag);
  walker->transform().setPosition({0, 0, 0});
  engine.runFrames(2);  // the contact step
  // Required for every tag, so that a diamond left alone below is known to have been touched and
  // refused rather than missed.
  ASSERT_EQ(walker->getComponent<Touches>()->entered, 1);
  if (!c.collects) {
    engine.runSeconds(1);
    EXPECT_TRUE(diamonds[0]);
    EXPECT_TRUE(d->getComponent<fp::BoxCollider2D>()->enabled());
    EXPECT_EQ(d->transform().position(), (fp::Vec3{0, 0, 0}));
    EXPECT_EQ(counter->val(), 0);
    EXPECT_EQ(sound.effects(), 0u);
    return;
  }
  EXPECT_EQ(sound.effects(), 1u);
  // With the collider gone, nothing can touch the diamond again during its flight.
  EXPECT_EQ(d->getComponent<fp::Collider2D>(), nullptr);  // destroyed with the frame's end
  engine.runSeconds(0.25);
  // Shows that the diamond is under way: nearer than the 10.3 units it started from, but not yet
  // within 0.5 of the text.
  const float left = fp::Vec3::distance(d->transform().position(), kAmountAt);
  EXPECT_GT(left, 0.5f);
  EXPECT_LT(left, fp::Vec3::distance({0, 0, 0}, kAmountAt));
  EXPECT_EQ(counter->val(), 0);
  engine.runSeconds(0.2);  // 0.45 s or so into the 0.5 s flight: not counted yet
  EXPECT_EQ(counter->val(), 0);
  EXPECT_TRUE(diamonds[0]);
  // About 0.55 s since the contact, past the end of the flight, so the count, the text and the
  // removal are all due.
  engine.runSeconds(0.1);
  EXPECT_EQ(counter->val(), 1);
  EXPECT_EQ(counter->Amount->text, "1");
  EXPECT_FALSE(diamonds[0]);
  // Landing adds no second sound; the one heard belongs to the contact.
  EXPECT_EQ(sound.effects(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Tags, CollectTest,
                         ::testing::Values(TagCase{"Player", true}, TagCase{"Thief", true},
                                           TagCase{"RemoveObs", true}, TagCase{"Vehical", false},
                                           TagCase{"Obstacles", false}, TagCase{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(DiamondTest, TwoCollectorsInTheSameMomentCountTheDiamondOnce) {
  setProgress(0, 0, 12);
  makeLevel(1);
  fp::SceneObject* a = collector("Player");
  fp::SceneObject* b = collector("Thief");
  // Placed 0.2 above and below the centre, both half-unit boxes lie inside the diamond's box from
  // the start, so both contacts come in the same step.
  a->transform().setPosition({0, 0.2f, 0});
  b->transform().setPosition({0, -0.2f, 0});
  engine.runFrames(2);
  ASSERT_EQ(a->getComponent<Touches>()->entered, 1);
  ASSERT_EQ(b->getComponent<Touches>()->entered, 1);
  engine.runSeconds(1);
  EXPECT_EQ(counter->val(), 1);
  EXPECT_EQ(sound.effects(), 1u);
}

TEST_F(DiamondTest, EachDiamondAddsOneToTheLevelsCount) {
  setProgress(0, 0, 12);
  makeLevel(3);
  fp::SceneObject* walker = collector("Player");
  // Five frames are far less than a flight, so the next diamond is taken while earlier ones are
  // still in the air; each must land with its own count.
  for (int i = 0; i < 3; ++i) {
    walker->transform().setPosition({float(3 * i), 0, 0});
    engine.runFrames(5);
  }
  engine.runSeconds(1);
  EXPECT_EQ(counter->val(), 3);
  EXPECT_EQ(counter->Amount->text, "3");
  EXPECT_EQ(sound.effects(), 3u);
  for (auto& d : diamonds) EXPECT_FALSE(d);
}

TEST_F(DiamondTest, LevelRemovedDuringAFlightEndsItQuietly) {
  setProgress(0, 0, 12);
  makeLevel(1);
  fp::SceneObject* walker = collector("Player");
  walker->transform().setPosition({0, 0, 0});
  engine.runFrames(3);
  ASSERT_EQ(sound.effects(), 1u);
  // Taken before the level goes, because counter itself would dangle afterwards and could not be
  // tested.
  fp::Handle<game::DiamondCollect> h(counter);
  EXPECT_EQ(counter->val(), 0);  // what the level's end reads
  // Removes the counter and the flying diamond together. The second that follows runs past the
  // moment of landing, when a leftover flight would reach for both.
  engine.destroy(level);
  engine.runSeconds(1);
  EXPECT_FALSE(h);
  EXPECT_FALSE(diamonds[0]);
}

// ---- the count as text ----------------------------------------------------------------------

struct TextCase {
  const char* text;
  int value;
};

class ValTest : public DiamondTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ValTest, ReadingValParsesTheAmountText) {
  setProgress(0, 0, 12);
  // No diamonds are needed; the counter and its text are enough.
  makeLevel(0);
  counter->Amount->setText(GetParam().text);
  EXPECT_EQ(counter->val(), GetParam().value);
}

// The whole text must be one integer, with an optional single sign and spaces around it. Anything
// else reads as 0, including "4x" and "+-2", and so does 99999999999, which does not fit an int of
// 32 bits.
INSTANTIATE_TEST_SUITE_P(Texts, ValTest,
                         ::testing::Values(TextCase{"7", 7}, TextCase{"0", 0}, TextCase{"-3", -3},
                                           TextCase{" 12 ", 12}, TextCase{"+4", 4}, TextCase{"abc", 0},
                                           TextCase{"", 0}, TextCase{"4x", 0}, TextCase{"1.5", 0},
                                           TextCase{"+-2", 0}, TextCase{"99999999999", 0}));

TEST_F(DiamondTest, SettingValWritesCountAndTextAndIncrementCountsFromTheStoredCount) {
  setProgress(0, 0, 12);
  makeLevel(0);
  counter->val(4);
  EXPECT_EQ(counter->a, 4);
  EXPECT_EQ(counter->Amount->text, "4");
  // Makes the text and the stored count disagree: reading val() parses "lots" as 0, while a still
  // holds 4. The increment starts from a and so writes 5 to both.
  counter->Amount->setText("lots");
  EXPECT_EQ(counter->val(), 0);
  counter->increment_Diamond();
  EXPECT_EQ(counter->a, 5);
  EXPECT_EQ(counter->val(), 5);
}

}  // namespace

namespace {

// The counter and a diamond as level files name them.
TEST(DiamondSceneTest, CounterAndDiamondLoadTheirReferencesFromSceneData) {
  auto store = gametest::currentInMemoryStore();
  fp::Engine engine;
  engine.addSystem(std::make_unique<fp::PhysicsSystem>());
  // Component types are registered before parsing because the scene data refers to them by name.
  fp::registerUiComponents();
  game::registerHazardComponents();
  std::vector<std::string> errors;
  auto scene = fp::Prototype::parseText(R"({"objects": [
    {"name": "Level", "children": [
      {"id": "panel", "name": "Panel", "components": [{"type": "DiamondCollect", "Amount": {"ref": "amount"}, "Diamond": {"ref": "icon"}}],
       "children": [{"id": "amount", "name": "Amount", "components": [{"type": "Text", "text": "3"}]},
                    {"id": "icon", "name": "Icon"}]},
      {"name": "Diamond", "components": [{"type": "MoveDiamond", "diamond": {"ref": "panel"}}]}]}
  ]})",
                                        "level.json", engine.resources(), errors);
  // The message is evaluated just when the assertion fails, so front() is not called on an empty
  // list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  scene->instantiateAll(engine);
  fp::SceneObject* panel = engine.findObject("Panel");
  ASSERT_NE(panel, nullptr);
  auto* counter = panel->getComponent<game::DiamondCollect>();
  ASSERT_TRUE(counter->Amount);
  EXPECT_EQ(counter->Amount->text, "0");  // reset when enabled
  EXPECT_EQ(counter->Diamond->name(), "Icon");
  auto* diamond = engine.findObject("Diamond")->getComponent<game::MoveDiamond>();
  // The data refers to the panel object by id, and the field receives the DiamondCollect component
  // on it.
  EXPECT_EQ(diamond->diamond.get(), counter);
  // The scene data does not set this list, so these are the component's own defaults, in this
  // order.
  EXPECT_EQ(diamond->levelFail_Items, (std::array<std::string, 3>{"Player", "RemoveObs", "Thief"}));
}

}  // namespace
