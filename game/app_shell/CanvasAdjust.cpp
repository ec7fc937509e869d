#include "game/app_shell/CanvasAdjust.h"

#include "game/level_play/ScreenVariant.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Screen.h"

namespace game {

float CanvasAdjust::matchFor(int w, int h) const {
  if (!IOs) return h <= 800 ? Min : Max;
  if (isTallAndWideScreen(w, h)) return Max;
  if (Other) return h > 800 ? Min : Other_val;
  return Min;
}

// Applied once on waking as well, so the first drawn frame is already fitted.
void CanvasAdjust::awake() {
  canv = object().getComponent<fp::CanvasScaler>();
  apply();
}

void CanvasAdjust::update() { apply(); }

void CanvasAdjust::apply() {
  if (fp::CanvasScaler* c = canv.get()) c->matchWidthOrHeight = matchFor(fp::Screen::width(), fp::Screen::height());
}

}  // namespace game
