#pragma once
// Plays a rule test level from tests/data/levels/rules in place of the shipped levels of the headless game.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/hazards/Road.h"
#include "game/level_play/Character.h"
#include "game/level_play/Level.h"
#include "game/level_play/PathCreater.h"
#include "platform/core/Engine.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "support/GameWorld.h"

namespace fp::test {

class RuleLevel : public GameWorld {
 public:
  /// Every level number up to this plays the fixture, and the game is told it ships this many
  /// levels, so no test of a rule ever loads shipped content.
  static constexpr int kLevels = 12;

  /// How the level starts: RuleLevel::Setup().on(2).saved("Hint", 0).
  struct Setup {
    Options options;  ///< the game's screen and drawing
    int level = 1;  ///< the level number it starts on
    /// Saved progress written before the level starts.
    std::vector<std::pair<std::string, int>> values;
    int settleFrames = 1;

    Setup& onScreen(std::string s) {
      options.screen = std::move(s);
      return *this;
    }
    /// Draws its frames: every frame, or only those read.
    Setup& drawn(bool everyFrame) {
      options.render = true;
      options.drawEveryFrame = everyFrame;
      return *this;
    }
    Setup& on(int n) {
      level = n;
      return *this;
    }
    Setup& settle(int frames) {
      settleFrames = frames;
      return *this;
    }
    Setup& saved(std::string key, int value) {
      values.emplace_back(std::move(key), value);
      return *this;
    }
  };

  explicit RuleLevel(const std::string& name, std::string screen = "1080x1920")
      : RuleLevel(name, Setup().onScreen(std::move(screen))) {}
  RuleLevel(const std::string& name, const Setup& setup) : GameWorld(setup.options) {
    for (int n = 1; n <= kLevels; ++n) install(name, n);
    cacheTemplate("Prefebs/Managers/GameManager", FP_TEST_DATA "/levels/twelve-levels.json",
                  "tests/data/levels/twelve-levels.json");
    for (const auto& [key, value] : setup.values) settings().setInt(key, value);
    startLevel(setup.level, setup.settleFrames);
  }

  /// From now on level n plays the rule level `name` of tests/data/levels/rules.
  void install(const std::string& name, int n) {
    std::string path = "Prefebs/Levels/", file = FP_TEST_DATA "/levels/rules/", shown = "tests/data/levels/rules/";
    path.append(std::to_string(n));
    file.append(name).append(".json");
    shown.append(name).append(".json");
    cacheTemplate(path, file, shown);
  }

  /// The first object of the level whose name is `name`.
  fp::SceneObject* find(const std::string& name) {
    fp::SceneObject* found = nullptr;
    if (game::Level* l = level()) visit(&l->object(), name, found);
    return found;
  }
  template <class T>
  T* find(const std::string& name) {
    fp::SceneObject* o = find(name);
    return o ? o->getComponent<T>() : nullptr;
  }

  /// Level canvas units to world units.
  fp::Vec2 world(fp::Vec2 canvas) { return level()->transform().transformPoint({canvas.x, canvas.y, 0}).xy(); }

  /// A path that paces to and fro at the level's bottom edge for about `seconds`: the walk starts
  /// and nothing is decided (and replayed) while a test watches.
  static std::vector<fp::Vec2> pacing(float x, float seconds) {
    std::vector<fp::Vec2> out;
    for (int i = 0; i < int(seconds / 0.28f) + 1; ++i) out.push_back({x + (i % 2 ? 160.0f : 0.0f), -560});
    return out;
  }

  /// A 1.2 x 0.3 box carrying `tag` at a canvas point: a trigger, or solid with `trigger` false.
  fp::SceneObject* zone(const std::string& tag, fp::Vec2 canvas, bool trigger = true) {
    fp::SceneObject* o = engine().createObject(tag + " zone");
    o->setTag(tag);
    o->transform().setPosition(fp::Vec3(world(canvas)));
    auto* box = o->addComponent<fp::BoxCollider2D>();
    box->setIsTrigger(trigger);
    box->setSize({1.2f, 0.3f});
    return o;
  }

  /// Gives a walker a path in canvas units (as a drawer would) and reports it.
  void walk(const std::string& drawerName, const std::vector<fp::Vec2>& canvasPoints) {
    game::Character* c = drawer(drawerName)->Character.get();
    c->points.clear();
    for (fp::Vec2 p : canvasPoints) c->points.push_back(world(p));
    c->DrawDone(c->points.back(), true);
  }

 private:
  void cacheTemplate(const std::string& path, const std::string& file, const std::string& shown) {
    auto& loaded = files_[file];
    if (!loaded) loaded = engine().resources().loadFile(file, shown);
    if (!loaded) throw std::runtime_error(std::string("cannot read ").append(shown));
    engine().resources().cache()[{std::type_index(typeid(fp::Prototype)), path}] = loaded;
  }
  static void visit(fp::SceneObject* o, const std::string& name, fp::SceneObject*& found) {
    if (found) return;
    if (o->name() == name) {
      found = o;
      return;
    }
    for (size_t i = 0; i < o->childCount(); ++i) visit(o->child(i), name, found);
  }

  std::map<std::string, std::shared_ptr<fp::Prototype>> files_;
};

}  // namespace fp::test
