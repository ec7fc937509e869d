/*
 * Lays the managed children out in a grid, filling each row before starting the next and giving
 * each child the cell size.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace fp {

int GridLayoutGroup::columns() const {
  if (constraintCount > 0) return constraintCount;
  const auto* own = object().getComponent<RectTransform>();
  if (!own || cellSize.x + cellSpacing.x <= 0) return 1;
  const float width = own->size().x - padding[0] - padding[1];
  // A row of n cells has n - 1 gaps, so one spacing is added to the width first: 320 wide with
  // cells of 100 and spacing 10 gives 330 / 110 = 3.
  return std::max(1, int(std::floor((width + cellSpacing.x) / (cellSize.x + cellSpacing.x))));
}

void GridLayoutGroup::setLayout() {
  const int cols = columns();
  int i = 0;
  for (RectTransform* c : managedChildren()) {
    // With 3 columns, child 5 lands in column 2 of row 1.
    const int col = i % cols, row = i / cols;
    setChildAlongAxis(*c, 0, padding[0] + float(col) * (cellSize.x + cellSpacing.x), cellSize.x);
    setChildAlongAxis(*c, 1, padding[2] + float(row) * (cellSize.y + cellSpacing.y), cellSize.y);
    ++i;
  }
}

}  // namespace fp
