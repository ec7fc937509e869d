/*
 * Judges levels by playing them: recorded finger paths are dragged into a headless game, which is
 * stepped frame by frame until the level is won, loads its scene again or runs out of time. One
 * shared routine does the playing and fills a LevelRun with plain facts; the callers then compare
 * those facts with what the solution expects. A problem text that is still empty at the end means
 * the run passed, so a text set during playing is kept and not judged further. Solutions come from
 * a JSON file whose loader fills the paths, diamond counts and losing plays used here.
 */
#include "app/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "app/HeadlessGame.h"
#include "game/hazards/Road.h"
#include "game/level_play/Character.h"
#include "game/level_play/GameManager.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

constexpr float kFingerStepPx = 14;  // about 840 px/s: a brisk but human drag
// Seconds on the engine's clock, counted from the end of the last drag.
constexpr double kTimeout = 40;

std::string textOf(const fp::Handle<fp::Text>& t) { return t ? t->text : std::string(); }

std::vector<fp::Vec2> polyline(const nlohmann::json& j) {
  std::vector<fp::Vec2> pts;
  for (auto& p : j) pts.push_back({p[0].get<float>(), p[1].get<float>()});
  return pts;
}

}  // namespace

// Returns the first problem found, or an empty string when the roads can be played. It runs before
// any path is drawn, so a badly set up road is reported as such and not as a lost level.
std::string roadProblem(const game::Level& level) {
  for (const auto& h : level._road) {
    const game::Road* r = h.get();
    if (!r) return "the level lists a road that is not there";
    const std::string name = "road '" + r->object().name() + "'";
    // A launch looks at the pool before it waits Delay, right after the previous vehicle set off:
    // that one is on the road too, so a pool needs one vehicle more than Anim_Duration / Delay.
    const float needed = r->Delay > 0 ? r->Anim_Duration / r->Delay + 1 : 0;
    // The test is strict: with Anim_Duration 6 and Delay 2, needed is 4, so 4 vehicles are refused
    // and 5 pass. Roads that do not loop, or have no positive Delay, skip it.
    if (r->Loop && r->Delay > 0 && !(float(r->Total_vehicals) > needed))
      return name + " loops with " + std::to_string(r->Total_vehicals) +
             " vehicles but needs more than Anim_Duration / Delay + 1 = " + std::to_string(needed);
    // The negated comparison also refuses two points at the same x.
    if (r->StartPoint && r->EndPoint &&
        !(r->StartPoint->transform().position().x < r->EndPoint->transform().position().x))
      return name + " has its StartPoint right of its EndPoint: its vehicles would face backwards";
  }
  return {};
}

// Puts the parsed file into the resource cache under the level's own type and path, in place of
// whatever that key held. It has to run before startLevel, as the level is looked up while it
// loads. On failure the cache is left alone, and error may be null.
bool useLevelFile(HeadlessGame& game, int level, const std::string& file, std::string* error) {
  auto proto = game.engine().resources().loadFile(file, file);
  if (!proto) {
    if (error) *error = "cannot read " + file;
    return false;
  }
  game.engine()
      .resources()
      .cache()[{std::type_index(typeid(fp::Prototype)), "Prefebs/Levels/" + std::to_string(level)}] = proto;
  return true;
}

namespace {

// Plays the given paths (walker w drawn up to fractions[w] of its polyline) and watches the outcome.
LevelRun play(const LevelSolution& solution, const std::vector<std::vector<fp::Vec2>>& paths,
              const std::vector<float>& fractions, const std::string& screen, const std::string& levelFile = {}) {
  LevelRun run;
  run.level = solution.level;
  run.screen = screen;
  // Content is read once for all plays: parsed scenes, templates, art and sounds never change.
  // A level read from its own file gets a cache of its own, so it never stands in for a shipped one.
  static std::map<std::string, std::shared_ptr<fp::Resources::Cache>> contents;
  // The reference stays valid when later files add entries, since std::map does not move its
  // elements.
  std::shared_ptr<fp::Resources::Cache>& content = contents[levelFile];
  if (!content) content = std::make_shared<fp::Resources::Cache>();
  HeadlessGame::Options options;
  options.screen = screen;
  options.content = content;
  HeadlessGame game(options);
  if (!levelFile.empty() && !useLevelFile(game, solution.level, levelFile, &run.problem)) return run;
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
  run.problem = roadProblem(*manager->currentLevel);
  if (!run.problem.empty()) return run;
  // The manager can go away when the scene loads again, so the loop asks this handle each frame
  // and copes with null instead of keeping the raw pointer.
  fp::Handle<game::GamePlayManager> managerHandle(manager);
  fp::Engine& engine = game.engine();
  // Taken before the drags, so a reload that happens while paths are still being drawn also counts
  // as a loss.
  const int loadsBefore = engine.scenes().loadCount();
  for (size_t w = 0; w < paths.size(); ++w) game.drag(paths[w], kFingerStepPx, true, fractions[w]);

  const double start = engine.time().time;
  double decidedAt = -1;
  while (engine.time().time - start < kTimeout) {
    game.frames(1);
    // Checked before the manager is touched: a changed load count means the level is replaying,
    // which is how a loss shows.
    if (engine.scenes().loadCount() != loadsBefore) {
      run.replayed = true;
      run.lost = true;
      // Stays -1 when the replay came without a decision having been seen. Otherwise, a decision
      // seen at 12.0 s gives decidedAt 12.1, and a replay at 13.1 gives a delay of 1.0.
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
    if (!m || !m->currentLevel) continue;
    // Keeps the first thing touched; later touches by other walkers do not replace it.
    for (auto& p : m->currentLevel->Players)
      if (p && run.failedOn.empty()) run.failedOn = p->failedOn();
    // The loss is decided when every player walker has decided; the replay follows.
    if (decidedAt < 0) {
      // An empty player list or a null player counts as undecided.
      bool allDecided = !m->currentLevel->Players.empty();
      for (auto& p : m->currentLevel->Players) allDecided &= p && p->take_decision;
      if (allDecided) decidedAt = engine.time().time + 0.1;  // the report reaches the level 0.1 s later
    }
  }
  run.simulatedSeconds = engine.time().time;
  run.unlockedAfter = game.settings().getInt("Unlock_Levels");
  // LevelNo counts from zero, so level 5 must still read 4 after the replay.
  if (game::GameManager* gm = game::GameManager::Instance; run.replayed && gm && gm->LevelNo != solution.level - 1)
    run.problem = "the replay did not keep the level";
  return run;
}

}  // namespace

// Wraps bare paths in a solution that carries only the level number, draws each in full and asks
// for nothing but a win.
LevelRun playPaths(int level, const std::vector<std::vector<fp::Vec2>>& paths, const std::string& screen,
                   const std::string& levelFile) {
  LevelSolution solution;
  solution.level = level;
  LevelRun run = play(solution, paths, std::vector<float>(paths.size(), 1.0f), screen, levelFile);
  if (run.problem.empty() && !run.won)
    run.problem = run.lost ? "lost" + (run.failedOn.empty() ? "" : " (a walker touched '" + run.failedOn + "')")
                           : "not decided in time";
  return run;
}

namespace {

// Accepts a run only if it lost and the replay followed 0.95 to 1.05 s after the loss. A delay of
// -1 is 2 away from 1.0, so a replay without a seen decision is refused too.
std::string lossProblem(const LevelRun& run) {
  if (!run.lost) return run.won ? "a losing path won the level" : "a losing path did not lose the level in time";
  if (std::fabs(run.replayDelay - 1.0) > 0.05)
    return "the replay came " + std::to_string(run.replayDelay) + " s after the loss";
  return {};
}

}  // namespace

// Integer division groups the diamonds in fives: 0 to 4 give "5 - 20", 7 gives "10 - 40", 19 gives
// "20 - 80". From 20 on, b would be 25 or more and the range stays at "20 - 100".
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
  // The last argument turns parse exceptions off, so broken JSON arrives as a discarded value and
  // is reported through error.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.contains("levels")) {
    if (error) *error = file + ": expected {\"levels\": [...]}";
    return out;
  }
  for (auto& l : j["levels"]) {
    LevelSolution s;
    s.level = l.value("level", 0);
    s.diamonds = l.contains("diamonds") && l["diamonds"].is_number() ? l["diamonds"].get<int>() : 0;
    for (auto& w : l["walkers"]) {
      s.walkers.push_back(polyline(w["solution"]));
      s.kinds.push_back(w.value("kind", ""));
      // Falls back to the solution path, which keeps intended the same length as walkers.
      s.intended.push_back(polyline(w.contains("intended") ? w["intended"] : w["solution"]));
    }
    // "diamonds" may be one number or an object with a count per screen; for an object, the single
    // figure is taken from the first entry of diamondsOn.
    if (auto d = l.find("diamonds"); d != l.end() && d->is_object()) {
      for (auto& [screen, count] : d->items()) s.diamondsOn[screen] = count.get<int>();
      s.diamonds = s.diamondsOn.empty() ? 0 : s.diamondsOn.begin()->second;
    }
    for (auto& loss : l.value("losses", nlohmann::json::array())) {
      LevelLoss ll;
      ll.hazard = loss.value("hazard", "");
      for (auto& w : loss["walkers"]) ll.walkers.push_back(polyline(w));
      s.losses.push_back(std::move(ll));
    }
    out.push_back(std::move(s));
  }
  return out;
}

// With wrongPath, the first walker's line stops at 45% of its length while the others are drawn in
// full, and the run must then lose. Otherwise it must win and also show the right unlock, reward
// range and diamond count; the first mismatch is reported.
LevelRun playLevel(const LevelSolution& solution, const std::string& screen, bool wrongPath, int maxLevels) {
  std::vector<float> fractions(solution.walkers.size(), 1.0f);
  if (wrongPath && !fractions.empty()) fractions[0] = 0.45f;
  LevelRun run = play(solution, solution.walkers, fractions, screen);
  run.wrongPath = wrongPath;
  if (!run.problem.empty()) return run;
  if (wrongPath) {
    run.problem = lossProblem(run);
    return run;
  }
  if (!run.won) {
    run.problem = run.lost ? "the solution lost the level" +
                                 (run.failedOn.empty() ? "" : " (a walker touched '" + run.failedOn + "')")
                           : "the level was not decided in time";
    return run;
  }
  // Unlock_Levels starts at level - 1 and a win raises it by one, except on the last level: of 10
  // levels, winning 3 expects 3, and winning 10 expects 9.
  const int expectedUnlock = solution.level < maxLevels ? solution.level : maxLevels - 1;
  if (run.unlockedAfter != expectedUnlock)
    run.problem =
        "Unlock_Levels is " + std::to_string(run.unlockedAfter) + ", expected " + std::to_string(expectedUnlock);
  else if (const int d = solution.diamondsFor(screen); run.rewardText != expectedRewardRange(d))
    run.problem = "the reward range reads '" + run.rewardText + "', expected '" + expectedRewardRange(d) + "'";
  else if (run.collectedText != "+" + std::to_string(d))
    run.problem = "collected '" + run.collectedText + "', expected +" + std::to_string(d);
  return run;
}

// Only the win is checked here, not the reward or the unlock.
LevelRun playIntended(const LevelSolution& solution, const std::string& screen) {
  LevelRun run = play(solution, solution.intended, std::vector<float>(solution.intended.size(), 1.0f), screen);
  if (run.problem.empty() && !run.won) {
    if (!run.lost) {
      run.problem = "the level was not decided in time";
    } else {
      run.problem = "the intended way lost the level";
      if (!run.failedOn.empty()) run.problem.append(" (a walker touched '").append(run.failedOn).append("')");
    }
  }
  return run;
}

// The result is compared with failedOn letter by letter, so the spelling has to match the game's
// tags. An empty list marks an unknown hazard.
std::vector<std::string> hazardTags(const std::string& hazard) {
  if (hazard == "vehicle") return {"Vehical"};
  if (hazard == "barrier") return {"Barrier"};
  if (hazard == "obstacle") return {"Obstacles", "RemoveObs"};
  if (hazard == "thief") return {"Thief"};
  return {};
}

// The play must lose, replay on time and have first touched the named hazard; losing to something
// else is a problem. An index out of range throws from at().
LevelRun playLoss(const LevelSolution& solution, size_t index, const std::string& screen, int) {
  const LevelLoss& loss = solution.losses.at(index);
  LevelRun run = play(solution, loss.walkers, std::vector<float>(loss.walkers.size(), 1.0f), screen);
  run.wrongPath = true;
  if (!run.problem.empty()) return run;
  run.problem = lossProblem(run);
  if (!run.problem.empty()) return run;
  const auto tags = hazardTags(loss.hazard);
  if (tags.empty())
    run.problem = "unknown hazard '" + loss.hazard + "'";
  else if (std::find(tags.begin(), tags.end(), run.failedOn) == tags.end())
    run.problem =
        "lost, but not to the " + loss.hazard +
        (run.failedOn.empty() ? " (no walker touched anything)" : " (a walker touched '" + run.failedOn + "')");
  return run;
}

}  // namespace app
