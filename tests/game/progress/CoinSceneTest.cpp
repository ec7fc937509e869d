/*
 * Checks that the coin manager and the counter registry work when built from scene data instead of
 * by hand. A test registers component types, turns text or a stored template into a prototype,
 * instantiates it and reads the results through the static instances. The store is created before
 * the engine, since a waking registry takes the balance from it. Good data, bad fields and a
 * complete flight with the authored template are covered in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoinRig.h"
#include "game/progress/ProgressComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Resources.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace {

// The manager and a registry as a scene file names them: every field loads by its name.
TEST(CoinSceneTest, ManagerAndRegistryLoadTheirFieldsFromSceneData) {
  auto store = gametest::currentInMemoryStore();
  fp::Engine engine;
  gametest::addTweens(engine);
  // Types are registered before parsing, because the parser checks the fields of a component
  // against the type it names.
  fp::registerUiComponents();
  game::registerProgressComponents();
  store->setInt("CoinCounter", 31);
  std::vector<std::string> errors;
  // The registry refers to its counters by id, and gems and stars are defined further down than
  // the lists that name them, so a reference may point forward.
  auto scene = fp::Prototype::parseText(R"({"objects": [
    {"name": "CoinCanvas", "components": [
      {"type": "CoinManager", "CoinsPrefeb": null, "CoinParticle": null, "Animation_Delay": 0.25,
       "Min_AnimDuration": 0.5, "Max_AnimDuration": 0.75, "CoinSize": 2,
       "EaseType": "OutBack", "TypeAnimation": "Path", "CoinSound": "Sounds/coin"}],
     "children": [{"name": "Coins"}]},
    {"name": "Screen", "components": [
      {"type": "Targets", "Text_Targets": [{"ref": "gems"}], "Simple_Targets": [{"ref": "stars"}]}],
     "children": [
      {"id": "gems", "name": "Gems", "children": [{"name": "Icon"}, {"name": "Label", "components": [{"type": "Text"}]}]},
      {"id": "stars", "name": "Stars", "children": [{"name": "Icon"}, {"name": "Label", "components": [{"type": "Text", "text": "5"}]}]}
     ]}
  ]})",
                                        "coins.json", engine.resources(), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  scene->instantiateAll(engine);

  game::CoinManager* m = game::CoinManager::instance;
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->Animation_Delay, 0.25f);
  EXPECT_FLOAT_EQ(m->Min_AnimDuration, 0.5f);
  EXPECT_FLOAT_EQ(m->Max_AnimDuration, 0.75f);
  EXPECT_FLOAT_EQ(m->CoinSize, 2);
  // Spread is missing from the data above, so it is compared with a freshly built manager rather
  // than a number that would have to follow the default.
  EXPECT_EQ(m->Spread, game::CoinManager().Spread) << "a field the file leaves out keeps its default";
  EXPECT_EQ(m->EaseType, fp::Ease::OutBack);
  EXPECT_EQ(m->TypeAnimation, game::AnimationType::Path);
  EXPECT_NE(m->CoinSound, nullptr);
  EXPECT_EQ(m->coins_Queue.size(), 0u);  // no coin template: the pool stays empty

  game::Targets* t = game::Targets::instance;
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Text_Targets.size(), 1u);
  ASSERT_EQ(t->Simple_Targets.size(), 1u);
  EXPECT_EQ(t->Text_Targets[0]->name(), "Gems");
  // Waking the registry wrote both texts: the text counter takes the stored 31, and the plain one
  // goes from its authored 5 to 0.
  EXPECT_EQ(t->Text_Targets[0]->child(1)->getComponent<fp::Text>()->text, "31");
  EXPECT_EQ(t->Simple_Targets[0]->child(1)->getComponent<fp::Text>()->text, "0");
}

// A bad value in the manager's data is an error naming the file, the field and the component, and
// the manager still loads with that field at its default.
TEST(CoinSceneTest, ABadManagerFieldIsAnErrorNamingFileFieldAndComponent) {
  struct Case {
    const char* field;
    const char* message;
  };
  // One case each for a wrong type, a number out of range and an unknown enum name; the path in a
  // message counts objects and components from 0.
  const Case cases[] = {
      {R"("Min_AnimDuration": "slow")",
       "coins.json:/objects/0/components/0/Min_AnimDuration: expected a number, got a text "
       "(field 'Min_AnimDuration' of 'CoinManager')"},
      {R"("Animation_Delay": -1)",
       "coins.json:/objects/0/components/0/Animation_Delay: a duration is within 0..86400 seconds, got -1 "
       "(field 'Animation_Delay' of 'CoinManager')"},
      {R"("EaseType": "Wobbly")",
       "coins.json:/objects/0/components/0/EaseType: unknown enum value 'Wobbly' (field 'EaseType' of 'CoinManager')"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so the manager of the previous pass is gone before the next one claims
    // the static instance.
    auto store = gametest::currentInMemoryStore();
    fp::Engine engine;
    gametest::addTweens(engine);
    game::registerProgressComponents();
    std::vector<std::string> errors;
    // The bad field follows CoinSize in the same component, so the test can tell one skipped field
    // from a dropped component.
    auto scene = fp::Prototype::parseText(
        std::string(R"({"objects": [{"name": "CoinCanvas", "components": [{"type": "CoinManager", "CoinSize": 2, )") +
            c.field + "}], \"children\": [{\"name\": \"Coins\"}]}]}",
        "coins.json", engine.resources(), errors);
    ASSERT_EQ(errors.size(), 1u) << c.field;
    EXPECT_EQ(errors[0], c.message);
    scene->instantiateAll(engine);
    game::CoinManager* m = game::CoinManager::instance;
    ASSERT_NE(m, nullptr) << c.field;
    EXPECT_FLOAT_EQ(m->CoinSize, 2) << "the good field beside it";
    const game::CoinManager defaults;
    // All three are compared in each pass: the bad one fell back to its default and the other two
    // were not in the data.
    EXPECT_EQ(m->Min_AnimDuration, defaults.Min_AnimDuration);
    EXPECT_EQ(m->Animation_Delay, defaults.Animation_Delay);
    EXPECT_EQ(m->EaseType, defaults.EaseType);
  }
}

}  // namespace


namespace {

// The authored manager template: a canvas with the manager and its coin holder, coins from
// the coin template, the burst from its own.
TEST(CoinSceneTest, AuthoredManagerTemplateFillsItsPoolAndFliesToACounter) {
  auto store = gametest::currentInMemoryStore();
  fp::Engine engine;
  gametest::addTweens(engine);
  fp::registerRenderComponents();
  fp::registerUiComponents();
  fp::registerAudioComponents();
  game::registerProgressComponents();
  auto proto = engine.resources().loadTemplate("Prefebs/Managers/CoinManager");
  ASSERT_NE(proto, nullptr);
  proto->instantiate(engine);
  game::CoinManager* m = game::CoinManager::instance;
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->CoinsPrefeb, nullptr);
  ASSERT_NE(m->CoinParticle, nullptr);
  // Instantiating wakes the manager, so the pool is full without a further call.
  EXPECT_EQ(m->coins_Queue.size(), 11u);
  EXPECT_EQ(m->object().child(0)->childCount(), 11u);

  store->setInt("CoinCounter", 2);
  fp::SceneObject* screen = engine.createObject("Screen");
  // Off until the counter is complete and listed; switching it on writes the balance of 2.
  screen->setActive(false);
  auto* targets = screen->addComponent<game::Targets>();
  fp::SceneObject* counter = engine.createObject("Gems", screen);
  engine.createObject("Icon", counter)->transform().setPosition({1, 4, 0});
  fp::Text* text = engine.createObject("Label", counter)->addComponent<fp::Text>();
  targets->Text_Targets.emplace_back(counter);
  screen->setActive(true);
  ASSERT_EQ(text->text, "2");

  m->CoinAnimation(5, {0, -2}, game::ProcessType::Add, game::AnimWay::Coins, true, true, 0,
                   game::AnimType::CoinAnim, game::Animation_Set::Original);
  // The wait has to outlast the delay and duration stored in the template. Five coins worth 1 each
  // then bring 2 to 7 and are back in the queue.
  engine.runSeconds(1.5);
  EXPECT_EQ(text->text, "7");
  EXPECT_EQ(m->coins_Queue.size(), 11u);
}

}  // namespace
