#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace fp {

Color Graphic::drawnColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

Canvas* Graphic::canvas() const { return object().getComponentInParent<Canvas>(); }

RectTransform* Graphic::rectTransform() const { return object().getComponent<RectTransform>(); }

bool Graphic::containsWorldPoint(Vec3 world) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  const Vec3 local = transform().inverseTransformPoint(world);
  return rt->rect().contains(local.xy());
}

DrawOrder Graphic::drawOrder() const {
  const Canvas* c = canvas();
  if (!c) return {};
  return {c->isOverlay(), c->sortingOrder};
}

Affine2D Graphic::toPixels(const Affine2D& worldToPixels) const {
  return worldToPixels * toAffine2D(transform().world());
}

}  // namespace fp
