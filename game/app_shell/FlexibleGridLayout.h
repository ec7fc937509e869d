#pragma once
// Lays a panel's children out as a grid of equal cells whose row and column counts follow from
// the number of children; cells can stretch to fill the panel on either axis.
#include <array>

#include "platform/core/Codec.h"
#include "platform/core/Math.h"
#include "platform/ui/LayoutGroup.h"

namespace game {

enum class FitType { Uniform = 0, Width = 1, Height = 2, FixedRows = 3, FixedColumns = 4 };

class FlexibleGridLayout : public fp::LayoutGroup {
 public:
  FitType fitType = FitType::Uniform;
  int rows = 0;         ///< Input for FixedRows, worked out otherwise.
  int columns = 0;      ///< Input for FixedColumns, worked out otherwise.
  fp::Vec2 cellsize{};  ///< Worked out on each axis whose fit flag is set.
  fp::Vec2 spacing{};   ///< Gap between columns (x) and between rows (y); hides the group's single gap.
  bool fitX = false;    ///< Cell width follows the panel's width.
  bool fitY = false;    ///< Cell height follows the panel's height.

  template <class F>
  static void describe(F& f) {
    // The group's padding; its single spacing number gives way to the grid's two.
    f.field("padding", &fp::LayoutGroup::padding)
        .field("fitType", &FlexibleGridLayout::fitType)
        .field("rows", &FlexibleGridLayout::rows)
        .field("columns", &FlexibleGridLayout::columns)
        .field("cellsize", &FlexibleGridLayout::cellsize)
        .field("spacing", &FlexibleGridLayout::spacing)
        .field("fitX", &FlexibleGridLayout::fitX)
        .field("fitY", &FlexibleGridLayout::fitY);
  }

  /// The layout pass: works out rows, columns and cell size, then places the active children.
  void setLayout() override { CalculateLayoutInputHorizontal(); }
  /// Does all the work of the grid (the vertical calculation and the set-layout calls do nothing).
  void CalculateLayoutInputHorizontal();
};

}  // namespace game

template <>
struct fp::EnumNames<game::FitType> {
  static constexpr std::array<const char*, 5> names{"Uniform", "Width", "Height", "FixedRows", "FixedColumns"};
};
