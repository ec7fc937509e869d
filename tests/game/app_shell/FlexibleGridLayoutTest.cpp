/*
 * Checks how the grid derives its row and column counts, sizes its cells and places its children.
 * Most tests build a Panel, set the grid's public fields and call setLayout: the counts follow
 * from the fit type and the number of children, the cell size from the counts and the panel's
 * size, and the positions from the cell size. Results are written back into rows, columns and
 * cellsize, so those fields are both input and output, and a second call starts from what the
 * first one left. The last test reaches the same layout through scene data and the UI pass.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameComponents.h"
#include "game/app_shell/FlexibleGridLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/Prototype.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

using game::FitType;
using game::FlexibleGridLayout;

/// A panel of W x H with its pivot at the top left, so a child's local position reads as its
/// cell's centre measured right from the left edge and down (negative) from the top edge.
struct Panel {
  explicit Panel(fp::Vec2 size, int children, int inactive = 0) {
    object = engine.createObject("Panel");
    auto* rt = object->addComponent<fp::RectTransform>();
    rt->setSizeDelta(size);
    rt->setPivot({0, 1});
    grid = object->addComponent<FlexibleGridLayout>();
    // The inactive children come last, so cells[k] with k below children is an active one.
    for (int i = 0; i < children + inactive; ++i) {
      fp::SceneObject* c = engine.createObject("Item " + std::to_string(i), object);
      cells.push_back(c->addComponent<fp::RectTransform>());
      if (i >= children) c->setActive(false);
    }
  }
  /// Top-left corner of child k's cell, from the panel's top-left, y down.
  [[nodiscard]] fp::Vec2 cellAt(size_t k) const {
    // Half the size is taken off x and added to y before the sign is flipped: a 200 x 200 cell
    // centred at (100, -300) gives (0, 200).
    const fp::Vec2 p = cells[k]->object().transform().localPosition().xy();
    const fp::Vec2 s = cells[k]->size();
    return {p.x - s.x / 2, -(p.y + s.y / 2)};
  }
  fp::Engine engine;
  fp::SceneObject* object = nullptr;
  FlexibleGridLayout* grid = nullptr;
  std::vector<fp::RectTransform*> cells;
};

TEST(FlexibleGridLayoutTest, RowsAndColumnsFollowTheNumberOfChildren) {
  struct Case {
    const char* what;
    FitType fit;
    int children, rowsIn, columnsIn;
    int rows, columns;
  };
  // Uniform, Width and Height round the square root of the child count up: 10 gives 3.16, so 4.
  // Width and Height then divide the count by that and round up, 10 / 4 = 2.5, so 3, while Uniform
  // uses 4 both ways. In the last row the incoming 7 rows are replaced by 6 / 3 = 2.
  const Case cases[] = {
      {"uniform 7: a 3x3 grid", FitType::Uniform, 7, 0, 0, 3, 3},
      {"uniform 9: exactly 3x3", FitType::Uniform, 9, 0, 0, 3, 3},
      {"uniform 10: 4x4", FitType::Uniform, 10, 0, 0, 4, 4},
      {"uniform 1", FitType::Uniform, 1, 0, 0, 1, 1},
      {"width 7: 3 columns, then 3 rows", FitType::Width, 7, 0, 0, 3, 3},
      {"width 10: 4 columns, then 3 rows", FitType::Width, 10, 0, 0, 3, 4},
      {"height 10: 4 rows, then 3 columns", FitType::Height, 10, 0, 0, 4, 3},
      {"fixed 4 columns, 9 children: 3 rows", FitType::FixedColumns, 9, 0, 4, 3, 4},
      {"fixed 2 rows, 5 children: 3 columns", FitType::FixedRows, 5, 2, 0, 2, 3},
      {"fixed 3 columns, 6 children: 2 rows", FitType::FixedColumns, 6, 7, 3, 2, 3},
  };
  for (const Case& c : cases) {
    Panel p({600, 600}, c.children);
    p.grid->fitType = c.fit;
    p.grid->rows = c.rowsIn;
    p.grid->columns = c.columnsIn;
    p.grid->setLayout();
    EXPECT_EQ(p.grid->rows, c.rows) << c.what;
    EXPECT_EQ(p.grid->columns, c.columns) << c.what;
  }
}

TEST(FlexibleGridLayoutTest, InactiveChildrenCountForTheGridButAreNotPlaced) {
  // The square root of 5 rounds up to 3, so a cell is 600 / 3 = 200 wide and high, although the
  // four active children alone would make a 2x2 grid.
  Panel p({600, 600}, 4, 1);  // 5 children, one inactive: a 3x3 grid of which 4 cells are used
  p.grid->setLayout();
  EXPECT_EQ(p.grid->rows, 3);
  EXPECT_EQ(p.grid->columns, 3);
  EXPECT_EQ(p.cells[4]->sizeDelta(), (fp::Vec2{100, 100})) << "the inactive child keeps its own size";
  EXPECT_EQ(p.cellAt(3), (fp::Vec2{0, 200})) << "the fourth active child starts the second row";
}

TEST(FlexibleGridLayoutTest, CellsFitThePanelLessSpacingAndPadding) {
  Panel p({300, 400}, 6);
  p.grid->fitType = FitType::FixedColumns;
  p.grid->columns = 3;
  p.grid->fitX = true;
  p.grid->fitY = true;
  p.grid->spacing = {15, 20};
  p.grid->setLayout();
  ASSERT_EQ(p.grid->rows, 2);
  EXPECT_FLOAT_EQ(p.grid->cellsize.x, 90) << "100 a column, less 2 x 15 / 3";
  EXPECT_FLOAT_EQ(p.grid->cellsize.y, 180) << "200 a row, less 2 x 20 / 2";
  // Second row: one cell height and one row gap down, whatever the column gap is.
  EXPECT_FLOAT_EQ(p.cellAt(3).y, 180 + 20);
  EXPECT_FLOAT_EQ(p.cellAt(5).x, 2 * 90 + 2 * 15);
  EXPECT_EQ(p.cells[5]->size(), (fp::Vec2{90, 180}));

  // Padding shrinks the cells by its share per cell and moves them in by its own amount.
  p.grid->padding = {30, 60, 40, 0};  // left, right, top, bottom
  p.grid->setLayout();
  // Left 30 and right 60 are each shared among 3 columns, which takes off 10 and 20; the top 40 is
  // shared between 2 rows.
  EXPECT_FLOAT_EQ(p.grid->cellsize.x, 90 - 10 - 20);
  EXPECT_FLOAT_EQ(p.grid->cellsize.y, 180 - 20);
  EXPECT_FLOAT_EQ(p.cellAt(0).x, 30);
  EXPECT_FLOAT_EQ(p.cellAt(0).y, 40);
  // Child 4 sits in the second column of the second row, so one cell, one gap and the padding add
  // up to 105 across and 220 down.
  EXPECT_FLOAT_EQ(p.cellAt(4).x, 60 + 15 + 30);
  EXPECT_FLOAT_EQ(p.cellAt(4).y, 160 + 20 + 40);
}

TEST(FlexibleGridLayoutTest, AnAxisWithoutItsFitFlagKeepsTheCellSizeAsSet) {
  Panel p({400, 400}, 9);
  p.grid->fitType = FitType::FixedColumns;
  p.grid->columns = 4;
  p.grid->cellsize = {70, 50};
  p.grid->fitY = true;
  p.grid->setLayout();
  EXPECT_EQ(p.grid->rows, 3);
  EXPECT_FLOAT_EQ(p.grid->cellsize.x, 70);
  EXPECT_FLOAT_EQ(p.grid->cellsize.y, 400.0f / 3);
  EXPECT_FLOAT_EQ(p.cellAt(5).x, 70);

  // Uniform, Width and Height always fit both axes.
  p.grid->fitType = FitType::Uniform;
  // Both flags are cleared first, so the check below shows that setLayout turned them on itself.
  p.grid->fitX = p.grid->fitY = false;
  p.grid->setLayout();
  EXPECT_TRUE(p.grid->fitX && p.grid->fitY);
  EXPECT_FLOAT_EQ(p.grid->cellsize.x, 400.0f / 3);
}

TEST(FlexibleGridLayoutTest, APanelWithoutChildrenOrWithAZeroFixedCountPlacesNothing) {
  Panel empty({300, 300}, 0);
  empty.grid->setLayout();
  EXPECT_EQ(empty.grid->rows, 0);
  Panel zero({300, 300}, 4);
  // With no columns there is nothing to divide the children by, so the layout has to leave them as
  // they are.
  zero.grid->fitType = FitType::FixedColumns;  // columns left at 0 by the data
  zero.grid->setLayout();
  EXPECT_EQ(zero.cells[0]->sizeDelta(), (fp::Vec2{100, 100})) << "a new rect's own size, untouched";
}

TEST(FlexibleGridLayoutTest, LoadsFromSceneDataAndLaysOutInTheUiPass) {
  // The component types are registered before the text is parsed, since the scene data refers to
  // them by name.
  fp::registerUiComponents();
  game::registerGameComponents();
  fp::Engine engine;
  std::vector<std::string> errors;
  auto proto = fp::Prototype::parseText(R"({"object": {"name": "Grid", "components": [
      {"type": "RectTransform", "sizeDelta": [300, 200], "pivot": [0, 1]},
      {"type": "FlexibleGridLayout", "fitType": "FixedColumns", "columns": 2, "fitX": true, "fitY": true,
       "spacing": [10, 10], "padding": [0, 0, 0, 0]}],
      "children": [{"name": "A", "components": [{"type": "RectTransform"}]},
                   {"name": "B", "components": [{"type": "RectTransform"}]},
                   {"name": "C", "components": [{"type": "RectTransform"}]}]}})",
                                        "grid.json", engine.resources(), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  fp::SceneObject* o = proto->instantiate(engine);
  // setLayout is not called in this test; the single frame with the UI system has to do it.
  engine.addSystem(std::make_unique<fp::UiSystem>());
  engine.runFrames(1);
  auto* grid = o->getComponent<FlexibleGridLayout>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->fitType, FitType::FixedColumns);
  EXPECT_EQ(grid->rows, 2);
  // Each cell loses two gaps shared among the columns, here as with three columns above: 300 / 2 -
  // 2 x 10 / 2 = 140. The height follows the same way: 200 / 2 - 2 x 10 / 2 = 90.
  EXPECT_FLOAT_EQ(grid->cellsize.x, 140);
  EXPECT_FLOAT_EQ(grid->cellsize.y, 90);
  EXPECT_EQ(o->children()[2]->getComponent<fp::RectTransform>()->size(), (fp::Vec2{140, 90}));
}

}  // namespace
