/*
 * Counts reports from a level's walkers and acts on the last one expected. MovePlayer counts ready
 * paths until player and route walkers have all reported, then zeroes the count and sets walkers
 * and roads going; Check_Level reuses the same count for the player walkers' decisions. Both
 * totals come from the walker lists at the time of the report, so walkers have to be listed before
 * they report.
 */
#include "game/level_play/Level.h"

#include <algorithm>
#include <string>

#include "game/hazards/MoveDiamond.h"
#include "game/hazards/Road.h"
#include "game/app_shell/SoundEffects.h"
#include "game/level_play/Character.h"
#include "game/level_play/ColourShape.h"
#include "game/level_play/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/tween/TweenAnimation.h"

namespace game {

void Level::awake() { colourShapes = colourShapesShown(); }

void Level::MovePlayer(bool val) {
  // A redrawn path passes false and leaves the count alone: two player walkers and one route
  // walker need three first reports.
  if (val) Player_Count++;
  if (Player_Count != int(Players.size() + Non_Players.size())) return;
  Player_Count = 0;
  if (GamePlayManager* m = _manager.get()) {
    if (auto* bar = m->Germs_Bar.get()) bar->restart("Out");
  }
  // The diamond pill would only say "0" on a level without diamonds.
  if (auto* d = Diamond_Collect.get(); d && object().getComponentInChildren<MoveDiamond>(true)) d->restart("In");
  IgnoreCollider(-1);
  // Copies: a walker that fails at once may change what the level holds. A level's few walkers
  // are copied inline, so the walk starts without allocating.
  constexpr size_t kInline = 16;
  fp::Handle<Character> inlineCopy[kInline];
  std::vector<fp::Handle<Character>> largeCopy;
  const size_t n = Players.size() + Non_Players.size();
  fp::Handle<Character>* walkers = inlineCopy;
  if (n > kInline) {
    largeCopy.resize(n);
    walkers = largeCopy.data();
  }
  std::copy(Non_Players.begin(), Non_Players.end(), std::copy(Players.begin(), Players.end(), walkers));
  for (size_t i = 0; i < n; ++i)
    if (Character* c = walkers[i].get()) c->Move_Player();
  fp::Handle<Road> inlineRoads[kInline];
  std::vector<fp::Handle<Road>> largeRoads;
  fp::Handle<Road>* roads = inlineRoads;
  if (_road.size() > kInline) {
    largeRoads.resize(_road.size());
    roads = largeRoads.data();
  }
  // The copy returns the end of what it wrote, so the difference is the number of roads copied.
  const size_t m = std::copy(_road.begin(), _road.end(), roads) - roads;
  for (size_t i = 0; i < m; ++i)
    if (Road* road = roads[i].get(); road && !road->carMove) road->Move_Cars();
}

void Level::Check_Level() {
  Player_Count++;
  if (Player_Count != int(Players.size())) {
    fp::log::debug("Check_Decision");
    return;
  }
  bool won = Level_Decision();
  if (won) playEffect(Effect::LevelWon);
  if (GamePlayManager* m = _manager.get()) m->LevelDecision(won);
}

// A single missing or unarrived walker loses the level, and so does an empty list.
bool Level::Level_Decision() {
  if (Players.empty()) return false;
  for (auto& p : Players)
    if (!p || !p->isReach) return false;
  return true;
}

void Level::IgnoreCollider(int id) {
  fp::log::debug(std::to_string(id) + " " + std::to_string(Houses.size()));
  if (GamePlayManager* m = _manager.get()) {
    if (fp::SceneObject* hint = m->Hint.get())
      if (auto* t = hint->getComponent<fp::TweenAnimation>()) t->restart("Out");
  }
  const int n = int(Houses.size());
  for (int i = 0; i < n; ++i) {
    fp::BoxCollider2D* c = Houses[size_t(i)].get();
    if (!c) continue;
    // With three houses, id 1 leaves only the second enabled, -1 enables all three, and 3 or more
    // disables them all.
    c->setEnabled(id < n && (id == -1 || i == id));
  }
}

}  // namespace game
