/*
 * Stacks the children by a running y measured down from the top edge.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/SceneObject.h"

namespace fp {

void VerticalLayoutGroup::setLayout() {
  const auto* own = object().getComponent<RectTransform>();
  if (!own) return;
  const float width = own->size().x - padding[0] - padding[1];
  float y = padding[2];
  for (RectTransform* c : managedChildren()) {
    const Vec2 s = c->size();
    setChildAlongAxis(*c, 0, padding[0], childControlWidth ? width : s.x);
    setChildAlongAxis(*c, 1, y, s.y);
    // With top padding 10, spacing 5 and heights 40 and 30, the children start at 10 and 55.
    y += s.y + spacing;
  }
}

}  // namespace fp
