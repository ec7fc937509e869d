/*
 * Builds a small scene in which coins can fly: an engine with tweens and sound, one awake manager,
 * and screens on request. The manager and a screen are each assembled while inactive and switched
 * on last, because waking reads their fields, children and target lists. Tests then call the
 * manager and compare the two stored numbers, the texts and the active coins.
 */
#pragma once
// A coin manager with its pool holder, and counter screens built like the authored ones: a
// counter's child 0 is the icon coins fly to, child 1 carries the number.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../app_shell/SoundRig.h"
#include "game/progress/CoinManager.h"
#include "game/progress/Targets.h"
#include "platform/core/Engine.h"
#include "platform/core/Prototype.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/TweenComponents.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Text.h"

namespace gametest {

inline std::shared_ptr<fp::Prototype> templateFrom(fp::Engine& engine, const std::string& json) {
  std::vector<std::string> errors;
  auto proto = fp::Prototype::parseText(json, "test.json", engine.resources(), errors);
  // The message is evaluated only on failure, when the list is not empty.
  EXPECT_TRUE(errors.empty()) << errors.front();
  return proto;
}

inline fp::TweenSystem* addTweens(fp::Engine& engine) {
  fp::registerTweenComponents();
  return engine.addSystem(std::make_unique<fp::TweenSystem>());
}

struct Counter {
  fp::SceneObject* object = nullptr;
  fp::SceneObject* icon = nullptr;
  fp::Text* text = nullptr;
};

struct Screen {
  fp::SceneObject* object = nullptr;
  game::Targets* targets = nullptr;
  std::vector<Counter> text;    // Text_Targets
  std::vector<Counter> simple;  // Simple_Targets
};

class CoinTest : public ::testing::Test {
 protected:
  static constexpr fp::Vec3 kIconAt{4, 7, 0};

  /// The manager as a scene would have it; `configure` runs before it wakes.
  game::CoinManager* makeManager(const std::function<void(game::CoinManager&)>& configure = {}) {
    fp::SceneObject* root = engine.createObject("CoinCanvas");
    // Inactive until the fields are set, because enabling fills the pool from CoinsPrefeb and
    // CoinSize.
    root->setActive(false);
    // The holder has to be child 0, where the manager puts its coins.
    fp::SceneObject* holder = engine.createObject("Coins", root);
    auto* m = root->addComponent<game::CoinManager>();
    m->CoinsPrefeb = templateFrom(engine, R"({"object": {"name": "Coin"}})");
    m->CoinParticle =
        templateFrom(engine, R"({"object": {"name": "Burst", "components": [{"type": "ParticleSystem", "count": 6}]}})");
    m->Animation_Delay = 0.1f;
    m->Min_AnimDuration = 0.3f;
    m->Max_AnimDuration = 0.5f;
    m->CoinSize = 0.5f;
    m->Spread = 1.5f;
    m->EaseType = fp::Ease::Linear;
    if (configure) configure(*m);
    root->setActive(true);
    // A second manager made by a test must not replace the holder, or flying() would count the
    // copy's coins.
    if (!coinHolder) coinHolder = holder;
    return m;
  }

  Counter makeCounter(fp::SceneObject* parent, const std::string& name, fp::Vec3 iconAt) {
    Counter c;
    c.object = engine.createObject(name, parent);
    c.icon = engine.createObject("Icon", c.object);
    c.icon->transform().setPosition(iconAt);
    fp::SceneObject* label = engine.createObject("Label", c.object);
    c.text = label->addComponent<fp::Text>();
    return c;
  }

  /// Opens a counter screen with `texts` text counters and `simples` plain ones.
  Screen openScreen(int texts = 1, int simples = 0) {
    Screen s;
    s.object = engine.createObject("Screen");
    s.object->setActive(false);
    s.targets = s.object->addComponent<game::Targets>();
    for (int i = 0; i < texts; ++i) {
      // Icons stand one unit apart, so counter 1 is at x = 5 and a coin sent to the wrong counter
      // is noticed.
      s.text.push_back(makeCounter(s.object, "Text " + std::to_string(i), kIconAt + fp::Vec3{float(i), 0, 0}));
      s.targets->Text_Targets.emplace_back(s.text.back().object);
    }
    for (int i = 0; i < simples; ++i) {
      s.simple.push_back(makeCounter(s.object, "Simple " + std::to_string(i), {-4, 7, 0}));
      s.targets->Simple_Targets.emplace_back(s.simple.back().object);
    }
    s.object->setActive(true);
    return s;
  }

  [[nodiscard]] int balance() const { return store->getInt("CoinCounter"); }
  [[nodiscard]] int shown() const { return store->getInt("Coins"); }
  // A coin is active from launch to landing, so the active children of the holder are the coins in
  // the air.
  [[nodiscard]] size_t flying() const {
    size_t n = 0;
    for (auto& c : coinHolder->children()) n += c->activeSelf() ? 1 : 0;
    return n;
  }

  // The order of these members matters. The store exists before the engine and is destroyed after
  // it, and coinHolder becomes null before makeManager() fills it; declared after coins, its
  // initializer would wipe the holder.
  std::unique_ptr<fp::SettingsStore> store = currentInMemoryStore();
  fp::Engine engine;
  fp::TweenSystem* tweens = addTweens(engine);
  SoundRig sound = makeSoundRig(engine);
  fp::SceneObject* coinHolder = nullptr;
  game::CoinManager* coins = makeManager();
};

}  // namespace gametest
