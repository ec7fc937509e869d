#pragma once
// Places the children in rows of equal cells, left to right then top to bottom.
#include "platform/ui/LayoutGroup.h"

namespace fp {

class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};    ///< Size of every cell.
  Vec2 cellSpacing{0, 0};     ///< Gap between cells across and down.
  int constraintCount = 0;    ///< Fixed number of columns; 0 = as many as fit the width.

  /// Columns used for the current rect.
  [[nodiscard]] int columns() const;
  void setLayout() override;

  template <class F>
  static void describe(F& f) {
    LayoutGroup::describe(f);
    f.field("cellSize", &GridLayoutGroup::cellSize)
        .field("cellSpacing", &GridLayoutGroup::cellSpacing)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
  }
};

}  // namespace fp
