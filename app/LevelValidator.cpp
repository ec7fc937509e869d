#include "app/LevelValidator.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/GameSetup.h"
#include "game/level_play/GameManager.h"
#include "game/level_play/Character.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFingerStepPx = 14;  // about 840 px/s: a brisk but human drag
constexpr double kTimeout = 40;

template <class T>
T* find(fp::Engine& e) {
  return e.findObjectOfType<T>();
}

std::string textOf(const fp::Handle<fp::Text>& t) { return t ? t->text : std::string(); }

// Level canvas units to screen pixels through the placed level and the main camera.
fp::Vec2 toScreen(fp::SceneObject& levelRoot, fp::Vec2 p) {
  fp::Vec3 w = levelRoot.transform().transformPoint({p.x, p.y, 0});
  fp::Camera* cam = fp::Camera::main();
  return cam ? cam->worldToScreenPoint(w).xy() : fp::Vec2{};
}

// The points a finger passes through along a polyline, kFingerStepPx apart, limited to a fraction.
std::vector<fp::Vec2> fingerPath(const std::vector<fp::Vec2>& screen, float fraction) {
  float total = 0;
  for (size_t i = 1; i < screen.size(); ++i) total += fp::Vec2::distance(screen[i - 1], screen[i]);
  const float limit = total * fraction;
  std::vector<fp::Vec2> out;
  float walked = 0;
  for (size_t i = 1; i < screen.size() && walked < limit; ++i) {
    const fp::Vec2 a = screen[i - 1], b = screen[i];
    const float len = fp::Vec2::distance(a, b);
    const int steps = std::max(1, int(std::ceil(len / kFingerStepPx)));
    for (int s = 1; s <= steps && walked < limit; ++s) {
      out.push_back(a + (b - a) * (float(s) / float(steps)));
      walked += len / float(steps);
    }
  }
  return out;
}

}  // namespace

std::string expectedRewardRange(int c) {
  const int b = (c / 5) * 5 + 5;
  return b > 20 ? "20 - 100" : std::to_string(b) + " - " + std::to_string(4 * b);
}

std::vector<LevelSolution> loadSolutions(const std::string& file, std::string* error) {
  std::vector<LevelSolution> out;
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot read " + file;
    return out;
  }
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.contains("levels")) {
    if (error) *error = file + ": expected {\"levels\": [...]}";
    return out;
  }
  for (auto& l : j["levels"]) {
    LevelSolution s;
    s.level = l.value("level", 0);
    s.diamonds = l.value("diamonds", 0);
    for (auto& w : l["walkers"]) {
      std::vector<fp::Vec2> pts;
      for (auto& p : w["solution"]) pts.push_back({p[0].get<float>(), p[1].get<float>()});
      s.walkers.push_back(std::move(pts));
    }
    out.push_back(std::move(s));
  }
  return out;
}

LevelRun playLevel(const LevelSolution& solution, const std::string& screen, bool wrongPath, int maxLevels) {
  LevelRun run;
  run.level = solution.level;
  run.screen = screen;
  run.wrongPath = wrongPath;

  auto store = fp::SettingsStore::openInMemory();
  fp::SettingsStore::setCurrent(store.get());
  store->setInt("Update", 1);
  store->setInt("Unlock_Levels", solution.level - 1);  // the newest level: diamonds on, unlock checked
  fp::Input::reset();
  {
    fp::Engine engine;
    // Content is read once for all plays: parsed scenes, templates, art and sounds never change.
    static std::shared_ptr<fp::Resources::Cache> content = std::make_shared<fp::Resources::Cache>();
    engine.resources().shareCache(content);
    game::registerAllComponents();
    game::SystemsConfig cfg;
    cfg.headless = true;
    cfg.render = false;
    cfg.screen = screen;
    std::string err;
    if (!game::addEngineSystems(engine, cfg, &err)) {
      run.problem = err;
      return run;
    }
    engine.scenes().setBuildList({"GamePlay"});
    game::StartRequest req;
    req.level = solution.level;
    if (!game::startGame(engine, req, &err)) {
      run.problem = err;
      return run;
    }
    engine.runFrames(12, kFrame);  // walkers made, fixed routes handed over

    auto* manager = find<game::GamePlayManager>(engine);
    game::Level* level = manager ? manager->currentLevel.get() : nullptr;
    if (!level) {
      run.problem = "the level did not load";
      return run;
    }
    fp::Handle<game::GamePlayManager> managerHandle(manager);
    fp::SceneObject& root = level->object();
    const int loadsBefore = engine.scenes().loadCount();
    for (size_t w = 0; w < solution.walkers.size(); ++w) {
      std::vector<fp::Vec2> screenPts;
      for (fp::Vec2 p : solution.walkers[w]) screenPts.push_back(toScreen(root, p));
      const float fraction = wrongPath && w == 0 ? 0.45f : 1.0f;
      auto path = fingerPath(screenPts, fraction);
      fp::Input::injectPointerDown(screenPts.front());
      engine.runFrame(kFrame);
      for (fp::Vec2 p : path) {
        fp::Input::injectPointerMove(p);
        engine.runFrame(kFrame);
      }
      fp::Input::injectPointerUp(path.empty() ? screenPts.front() : path.back());
      engine.runFrame(kFrame);
    }

    const double start = engine.time().time;
    double decidedAt = -1;
    while (engine.time().time - start < kTimeout) {
      engine.runFrame(kFrame);
      if (engine.scenes().loadCount() != loadsBefore) {
        run.replayed = true;
        run.lost = true;
        run.replayDelay = decidedAt < 0 ? -1 : engine.time().time - decidedAt;
        break;
      }
      game::GamePlayManager* m = managerHandle.get();
      if (m && m->levelComplete()) {
        run.won = true;
        run.rewardText = textOf(m->Reward_Germs);
        run.collectedText = textOf(m->Collected_Germs);
        break;
      }
      // The loss is decided when every player walker has decided; the replay follows.
      if (decidedAt < 0 && m && m->currentLevel) {
        bool allDecided = !m->currentLevel->Players.empty();
        for (auto& p : m->currentLevel->Players) allDecided &= p && p->take_decision;
        if (allDecided) decidedAt = engine.time().time + 0.1;  // the report reaches the level 0.1 s later
      }
    }
    run.simulatedSeconds = engine.time().time;
    run.unlockedAfter = store->getInt("Unlock_Levels");
    if (game::GameManager* gm = game::GameManager::Instance; run.replayed && gm && gm->LevelNo != solution.level - 1)
      run.problem = "the replay did not keep the level";
  }
  fp::SettingsStore::setCurrent(nullptr);

  if (!run.problem.empty()) return run;
  if (wrongPath) {
    if (!run.lost) run.problem = run.won ? "a wrong path won the level" : "a wrong path did not lose the level in time";
    else if (std::fabs(run.replayDelay - 1.0) > 0.05) run.problem = "the replay came " + std::to_string(run.replayDelay) + " s after the loss";
    return run;
  }
  if (!run.won) {
    run.problem = run.lost ? "the solution lost the level" : "the level was not decided in time";
    return run;
  }
  const int expectedUnlock = solution.level < maxLevels ? solution.level : maxLevels - 1;
  if (run.unlockedAfter != expectedUnlock)
    run.problem = "Unlock_Levels is " + std::to_string(run.unlockedAfter) + ", expected " + std::to_string(expectedUnlock);
  else if (run.rewardText != expectedRewardRange(solution.diamonds))
    run.problem = "the reward range reads '" + run.rewardText + "', expected '" + expectedRewardRange(solution.diamonds) + "'";
  else if (run.collectedText != "+" + std::to_string(solution.diamonds))
    run.problem = "collected '" + run.collectedText + "', expected +" + std::to_string(solution.diamonds);
  return run;
}

}  // namespace app
