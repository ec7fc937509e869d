#pragma once
// Stacks the children from the top down, each as wide as the padded rect and as tall as its own height.
#include "platform/ui/LayoutGroup.h"

namespace fp {

class VerticalLayoutGroup : public LayoutGroup {
 public:
  bool childControlWidth = true;  ///< Stretch children to the padded width.

  void setLayout() override;

  template <class F>
  static void describe(F& f) {
    LayoutGroup::describe(f);
    f.field("childControlWidth", &VerticalLayoutGroup::childControlWidth);
  }
};

}  // namespace fp
