#pragma once
// Base of layout groups: places the active children that have rect transforms, from the top
// left of the own rect inside the padding. Runs in each layout pass before positions are applied.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace fp {

class LayoutGroup : public Component {
 public:
  std::array<float, 4> padding{0, 0, 0, 0};  ///< Left, right, top, bottom, in canvas units.
  float spacing = 0;                         ///< Gap between children.

  /// Arranges the children; called by the layout pass.
  virtual void setLayout() = 0;
  /// The active children with a rect transform, in sibling order.
  [[nodiscard]] std::vector<RectTransform*> managedChildren() const;
  /// Anchors the child at the top left on an axis and puts it at pos (from the left / top edge) with size.
  static void setChildAlongAxis(RectTransform& child, int axis, float pos, float size);

  template <class F>
  static void describe(F& f) {
    f.field("padding", &LayoutGroup::padding).field("spacing", &LayoutGroup::spacing);
  }
};

}  // namespace fp
