/*
 * Plays a looping demonstration until the player takes over: a hand travels along Route while a
 * trail is drawn behind it. Each frame update() advances clock_, and both handAt and drawTrail
 * work from that one time, so the trail ends at the hand. The prompt is separate and stays until a
 * character moves.
 */
#include "game/level_play/Lesson.h"

#include <cmath>

#include "game/level_play/Character.h"
#include "game/level_play/Level.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {
float length(const std::vector<fp::Vec2>& route) {
  float total = 0;
  for (size_t i = 1; i < route.size(); ++i) total += fp::Vec2::distance(route[i - 1], route[i]);
  return total;
}

void show(const fp::Handle<fp::SceneObject>& o, bool on) {
  if (fp::SceneObject* obj = o.get(); obj && obj->activeSelf() != on) obj->setActive(on);
}
}  // namespace

// With Level_No 0, the lesson counts as learned once "Unlock_Levels" reaches 1.
bool Lesson::learned() const { return fp::SettingsStore::current().getInt("Unlock_Levels") > Level_No; }

// One rest at each end plus the travel: rest 0.5, length 300 and speed 200 give 2.5 seconds.
float Lesson::passSeconds() const { return 2 * rest + (speed > 0 ? length(Route) / speed : 0); }

fp::Vec2 Lesson::handAt(float t) const {
  if (Route.empty()) return {};
  float along = (t - rest) * speed;
  if (along <= 0) return Route.front();
  for (size_t i = 1; i < Route.size(); ++i) {
    const float leg = fp::Vec2::distance(Route[i - 1], Route[i]);
    // With legs of 100 and 50 and 120 travelled, 20 is left for the second leg, so the hand is 0.4
    // along it. Testing leg > 0 avoids dividing by zero on repeated points.
    if (along <= leg && leg > 0) return Route[i - 1] + (Route[i] - Route[i - 1]) * (along / leg);
    along -= leg;
  }
  return Route.back();
}

void Lesson::drawTrail(float t) {
  fp::LineRenderer* line = Trail.get();
  if (!line || Route.empty()) return;
  float along = (t - rest) * speed;
  int n = 1;
  while (n < int(Route.size()) && along > fp::Vec2::distance(Route[n - 1], Route[n])) {
    along -= fp::Vec2::distance(Route[n - 1], Route[n]);
    ++n;
  }
  const fp::Vec2 tip = handAt(t);
  // The n points already passed plus the moving tip.
  line->setPositionCount(n + 1);
  for (int i = 0; i < n; ++i) line->setPosition(i, {Route[i].x, Route[i].y, 0});
  line->setPosition(n, {tip.x, tip.y, 0});
}

void Lesson::start() {
  const bool due = !learned();
  show(Hand, due && !Route.empty());
  if (Trail) show(fp::Handle<fp::SceneObject>(&Trail->object()), due && !Route.empty());
  show(Prompt, due);
  clock_ = 0;
  // Places hand and trail at once.
  update();
}

void Lesson::update() {
  if (Hand && Hand->activeSelf()) {
    // The first press is the player taking over: the hand has made its point.
    if (fp::Input::pointerDown()) {
      show(Hand, false);
      if (Trail) Trail->object().setActive(false);
    } else {
      const float pass = passSeconds();
      clock_ += engine().time().deltaTime;
      if (pass > 0) clock_ = std::fmod(clock_, pass);
      if (auto* rt = Hand->getComponent<fp::RectTransform>()) rt->setAnchoredPosition(handAt(clock_));
      drawTrail(clock_);
    }
  }
  if (Prompt && Prompt->activeSelf()) {
    const Level* level = object().getComponentInParent<Level>();
    if (level)
      for (const auto& p : level->Players)
        if (const Character* c = p.get(); c && c->isCharacter_Move) show(Prompt, false);
  }
}

}  // namespace game
