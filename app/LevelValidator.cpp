#include "app/LevelValidator.h"

#include "app/HeadlessGame.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/level_play/GameManager.h"
#include "game/level_play/Character.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

constexpr float kFingerStepPx = 14;  // about 840 px/s: a brisk but human drag
constexpr double kTimeout = 40;

std::string textOf(const fp::Handle<fp::Text>& t) { return t ? t->text : std::string(); }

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

  {
    // Content is read once for all plays: parsed scenes, templates, art and sounds never change.
    static std::shared_ptr<fp::Resources::Cache> content = std::make_shared<fp::Resources::Cache>();
    HeadlessGame::Options options;
    options.screen = screen;
    options.content = content;
    HeadlessGame game(options);
    game.settings().setInt("Update", 1);
    game.settings().setInt("Unlock_Levels", solution.level - 1);  // the newest level: diamonds on, unlock checked
    if (!game.startLevel(solution.level)) {
      run.problem = game.error();
      return run;
    }
    game::GamePlayManager* manager = game.manager();
    if (!manager || !manager->currentLevel) {
      run.problem = "the level did not load";
      return run;
    }
    fp::Handle<game::GamePlayManager> managerHandle(manager);
    fp::Engine& engine = game.engine();
    const int loadsBefore = engine.scenes().loadCount();
    for (size_t w = 0; w < solution.walkers.size(); ++w)
      game.drag(solution.walkers[w], kFingerStepPx, true, wrongPath && w == 0 ? 0.45f : 1.0f);

    const double start = engine.time().time;
    double decidedAt = -1;
    while (engine.time().time - start < kTimeout) {
      game.frames(1);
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
    run.unlockedAfter = game.settings().getInt("Unlock_Levels");
    if (game::GameManager* gm = game::GameManager::Instance; run.replayed && gm && gm->LevelNo != solution.level - 1)
      run.problem = "the replay did not keep the level";
  }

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
