#include "game/level_play/HintLine.h"

#include <cmath>

#include "game/level_play/ColourShape.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Screen.h"
#include "platform/render/LineRenderer.h"

namespace game {

void HintLine::start() {
  if (auto* l = object().getComponent<fp::LineRenderer>()) {
    baseStart_ = l->startWidth;
    baseEnd_ = l->endWidth;
  }
  const float height = float(fp::Screen::height());
  int found = -1;
  for (size_t i = 0; i < Reso.size(); ++i)
    if (Reso[i].z == height) {
      found = int(i);
      break;
    }
  auto* line = object().getComponent<fp::LineRenderer>();
  if (line && colourShapesOn(object()))
    if (auto colour = colourOfLine(line->drawnStartColor())) addShapeTrail(engine(), object(), *colour);
  if (found < 0 || !line) return;
  match_reso = found;
  newPositions.assign(line->positions.begin(), line->positions.end());
  const fp::Vec3 drop = Reso[size_t(found)];
  // A fraction counts as the next whole point: drop while fewer than x (or y) have gone.
  for (int dropped = 0; float(dropped) < drop.x && !newPositions.empty(); ++dropped)
    newPositions.erase(newPositions.begin());
  for (int dropped = 0; float(dropped) < drop.y && !newPositions.empty(); ++dropped) newPositions.pop_back();
  line->setPositions(newPositions);
}

// A slow swell sets the hint apart from the player's own lines, in the same colour.
void HintLine::update() {
  auto* line = object().getComponent<fp::LineRenderer>();
  if (!line || pulsePeriod <= 0) return;
  age_ += engine().time().deltaTime;
  const float k = 0.5f - 0.5f * std::cos(age_ / pulsePeriod * 2 * fp::kPi);
  const float scale = 1 + (pulseWidth - 1) * k;
  line->startWidth = baseStart_ * scale;
  line->endWidth = baseEnd_ * scale;
}

}  // namespace game
