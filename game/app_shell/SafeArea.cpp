/*
 * Converts the safe area from pixels to anchor fractions on waking and every frame, so the panel
 * follows changes.
 */
#include "game/app_shell/SafeArea.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Screen.h"
#include "platform/ui/RectTransform.h"

namespace game {

void SafeArea::refresh() {
  safe = fp::Screen::safeArea();
  minAnchor = {safe.x, safe.y};
  maxAnchor = {safe.x + safe.width, safe.y + safe.height};
  const float w = float(fp::Screen::width()), h = float(fp::Screen::height());
  // Avoids dividing by zero; the panel keeps its anchors, while minAnchor and maxAnchor are left
  // in pixels.
  if (w <= 0 || h <= 0) return;
  minAnchor = {minAnchor.x / w, minAnchor.y / h};
  maxAnchor = {maxAnchor.x / w, maxAnchor.y / h};
  if (auto* r = object().getComponent<fp::RectTransform>()) {
    if (r->anchorMin() != minAnchor) r->setAnchorMin(minAnchor);
    if (r->anchorMax() != maxAnchor) r->setAnchorMax(maxAnchor);
  }
}

}  // namespace game
