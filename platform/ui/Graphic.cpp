/*
 * Answers what drawing and hit testing ask of a graphic: its final colour, its canvas and draw
 * order, its map to pixels and whether it covers a point. The geometry comes from the object's
 * world transform and RectTransform, and the canvas from its parents.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace fp {

Color Graphic::drawnColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

Canvas* Graphic::canvas() const {
  // The parents are searched again only when the tree epoch has changed since the last search;
  // finding no canvas is remembered too.
  if (canvasAt_ != SceneObject::treeEpoch()) {
    canvas_ = object().getComponentInParent<Canvas>();
    canvasAt_ = SceneObject::treeEpoch();
  }
  return canvas_;
}

RectTransform* Graphic::rectTransform() const { return object().getComponent<RectTransform>(); }

bool Graphic::containsWorldPoint(Vec3 world) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  // A graphic scaled to nothing (a panel tweened shut) covers no point.
  const Affine& m = transform().world();
  // A determinant this near zero leaves no usable inverse for the conversion to local space below.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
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
