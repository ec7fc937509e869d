/*
 * Collects the children a layout group arranges and places a child along one axis, for derived
 * groups to use in setLayout.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/SceneObject.h"

namespace fp {

std::vector<RectTransform*> LayoutGroup::managedChildren() const {
  std::vector<RectTransform*> out;
  for (auto& ch : object().children())
    if (ch->activeSelf())
      if (auto* rt = ch->getComponent<RectTransform>()) out.push_back(rt);
  return out;
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  Vec2 aMin = child.anchorMin(), aMax = child.anchorMax(), ap = child.anchoredPosition(), sd = child.sizeDelta();
  const Vec2 pivot = child.pivot();
  if (axis == 0) {
    aMin.x = aMax.x = 0;
    ap.x = pos + size * pivot.x;
    sd.x = size;
  } else {
    aMin.y = aMax.y = 1;  // measured down from the top edge
    // With pos 10, size 40 and pivot 0.5 this gives -10 - 20 = -30, which leaves the child's top
    // edge 10 below the parent's.
    ap.y = -pos - size * (1 - pivot.y);
    sd.y = size;
  }
  // The anchor and size setters lay out the child's whole subtree, so values already in place are
  // skipped.
  if (child.anchorMin() != aMin) child.setAnchorMin(aMin);
  if (child.anchorMax() != aMax) child.setAnchorMax(aMax);
  if (child.sizeDelta() != sd) child.setSizeDelta(sd);
  if (child.anchoredPosition() != ap) child.setAnchoredPosition(ap);
}

}  // namespace fp
