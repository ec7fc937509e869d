/*
 * Recomputes a panel's height and vertical position from the safe area on waking and every frame,
 * writing only values that changed.
 */
#include "game/app_shell/SafeInset.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

void SafeInset::refresh() {
  auto* r = object().getComponent<fp::RectTransform>();
  if (!r) return;
  const fp::Canvas* canvas = nullptr;
  // The walk continues to the root, so the outermost canvas supplies the scale.
  for (const fp::SceneObject* p = &object(); p; p = p->parent())
    if (const auto* c = p->getComponent<fp::Canvas>()) canvas = c;
  const float sf = canvas ? canvas->scaleFactor() : 1.0f;
  if (sf <= 0) return;
  const fp::Rect safe = fp::Screen::safeArea();
  // What the notch and the gesture bar take from the screen's top and bottom, in canvas units.
  const float notch = (float(fp::Screen::height()) - safe.yMax()) / sf;
  const float bar = safe.yMin() / sf;
  const float lo = bottom + bar, hi = top + notch;
  const fp::Vec2 size{r->sizeDelta().x, -(lo + hi)};
  // With lo = 10, hi = 30 and pivot 0.5, the height shrinks by 40 and the offset is 10 - 20 = -10.
  const fp::Vec2 pos{r->anchoredPosition().x, lo - (lo + hi) * r->pivot().y};
  if (r->sizeDelta() != size) r->setSizeDelta(size);
  if (r->anchoredPosition() != pos) r->setAnchoredPosition(pos);
}

}  // namespace game
