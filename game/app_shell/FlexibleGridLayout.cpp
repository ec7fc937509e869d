#include "game/app_shell/FlexibleGridLayout.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {
int ceilDiv(int n, int d) { return int(std::ceil(float(n) / float(d))); }
}  // namespace

void FlexibleGridLayout::CalculateLayoutInputHorizontal() {
  const std::vector<fp::RectTransform*> children = managedChildren();
  // Rows and columns count every child, active or not; only the active ones are placed.
  const int n = int(object().childCount());

  if (fitType == FitType::Uniform || fitType == FitType::Width || fitType == FitType::Height) {
    fitX = fitY = true;
    rows = columns = int(std::ceil(std::sqrt(float(n))));
  }
  // A fixed count below 1 is a fault of the screen data; keep the division defined.
  if ((fitType == FitType::Width || fitType == FitType::FixedColumns) && columns >= 1) rows = ceilDiv(n, columns);
  if ((fitType == FitType::Height || fitType == FitType::FixedRows) && rows >= 1) columns = ceilDiv(n, rows);
  if (rows < 1 || columns < 1) return;  // no children, or counts the data left at 0

  const auto* own = object().getComponent<fp::RectTransform>();
  const fp::Vec2 size = own ? own->size() : fp::Vec2{};
  const float c = float(columns), r = float(rows);
  const float left = padding[0], right = padding[1], top = padding[2], bottom = padding[3];
  if (fitX) cellsize.x = size.x / c - 2 * (spacing.x / c) - left / c - right / c;
  if (fitY) cellsize.y = size.y / r - 2 * (spacing.y / r) - top / r - bottom / r;

  for (size_t k = 0; k < children.size(); ++k) {
    const int row = int(k) / columns, column = int(k) % columns;
    const float x = cellsize.x * float(column) + spacing.x * float(column) + left;
    const float y = cellsize.y * float(row) + spacing.y * float(row) + top;
    setChildAlongAxis(*children[k], 0, x, cellsize.x);
    setChildAlongAxis(*children[k], 1, y, cellsize.y);
  }
}

}  // namespace game
