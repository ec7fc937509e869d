/*
 * Turns anchors, pivot, size delta and anchored position into a rect and a local position. Sizes
 * are not stored: they are worked out up the chain of parent rects, ending at a root whose size is
 * its sizeDelta. Setters that can change the rect lay out the whole subtree, because descendants
 * depend on it, while the anchored position moves only the object itself. A layout pass also takes
 * in moves made elsewhere, which it finds by comparing the local position with applied_.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace fp {

namespace {
Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
float& axisOf(Vec2& v, RectTransform::Axis a) { return a == RectTransform::Axis::Horizontal ? v.x : v.y; }
}  // namespace

void RectTransform::setAnchorMin(Vec2 v) { anchorMin_ = v; applyLayoutTree(); }
void RectTransform::setAnchorMax(Vec2 v) { anchorMax_ = v; applyLayoutTree(); }
void RectTransform::setPivot(Vec2 v) { pivot_ = v; applyLayoutTree(); }
void RectTransform::setSizeDelta(Vec2 v) { sizeDelta_ = v; applyLayoutTree(); }
void RectTransform::setAnchoredPosition(Vec2 v) {
  anchoredPosition_ = v;
  laidOut_ = false;  // an explicit position wins over wherever the object was moved
  applyLayout();
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
  const RectTransform* p = parentRect();
  const Vec2 parentSize = p ? p->size() : Vec2{};
  Vec2 span = mul(parentSize, anchorMax_ - anchorMin_);
  // In a parent 300 wide with anchors 0 and 1, asking for 200 stores 200 - 300 = -100, which
  // size() adds back to the span.
  axisOf(sizeDelta_, axis) = size - axisOf(span, axis);
  applyLayoutTree();
}

RectTransform* RectTransform::parentRect() const {
  // The cached pointer holds only for the tree epoch it was found in; a missing parent is cached
  // too.
  if (parentAt_ != SceneObject::treeEpoch()) {
    SceneObject* p = object().parent();
    parent_ = p ? p->getComponent<RectTransform>() : nullptr;
    parentAt_ = SceneObject::treeEpoch();
  }
  return parent_;
}

Vec2 RectTransform::size() const {
  const RectTransform* p = parentRect();
  if (!p) return sizeDelta_;
  return mul(p->size(), anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::getWorldCorners(Vec3 out[4]) const {
  const Rect r = rect();
  const Transform& t = transform();
  out[0] = t.transformPoint({r.xMin(), r.yMin(), 0});
  out[1] = t.transformPoint({r.xMin(), r.yMax(), 0});
  out[2] = t.transformPoint({r.xMax(), r.yMax(), 0});
  out[3] = t.transformPoint({r.xMax(), r.yMin(), 0});
}

void RectTransform::applyLayout() {
  const RectTransform* p = parentRect();
  if (!p) return;
  Transform& t = transform();
  const Vec3 old = t.localPosition();
  // Something else moved the object since the last pass (a tween, physics, code): where it is
  // now is the truth, so the anchored position follows it instead of pulling it back.
  if (laidOut_ && (old.x != applied_.x || old.y != applied_.y))
    anchoredPosition_ += Vec2{old.x - applied_.x, old.y - applied_.y};
  const Rect pr = p->rect();
  const Vec2 aMin = pr.min() + mul(pr.size(), anchorMin_);
  const Vec2 aMax = pr.min() + mul(pr.size(), anchorMax_);
  const Vec2 pos = aMin + mul(aMax - aMin, pivot_) + anchoredPosition_;
  // The next pass takes any difference from this value for an outside move, so it must equal the
  // position set below.
  applied_ = pos;
  laidOut_ = true;
  if (old.x != pos.x || old.y != pos.y) t.setLocalPosition({pos.x, pos.y, old.z});
}

void RectTransform::applyLayoutTree() {
  applyLayout();
  for (auto& ch : object().children())
    if (auto* rt = ch->getComponent<RectTransform>()) rt->applyLayoutTree();
}

}  // namespace fp
