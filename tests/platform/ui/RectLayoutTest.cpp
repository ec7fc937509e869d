// Canvas scaler and rect transform arithmetic on the screen profiles, and the canvas root's
// transform: local values in canvas units, world positions in world units.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "UiTestSupport.h"

namespace {

using namespace ui_test;

// Checks layout arithmetic against values worked out by hand, from the pure scale function up to
// whole canvases. The scale factor turns canvas units into pixels, rect transforms place children
// against their parent's rect, and the canvas root's transform carries the result into world
// units. Most checks read values straight after a setter or setLayout() with no frame in between,
// so those calls must update transforms at once; the camera canvas test runs a frame first.
TEST(CanvasScalerTest, LogSpaceBlendOfWidthAndHeightRatios) {
  struct Case {
    fp::Vec2 screen;
    float match, expected;
  };
  const fp::Vec2 ref{1080, 1920};
  // The expected value is (width ratio)^(1 - match) * (height ratio)^match. For 1080 x 2400 the
  // ratios are 1 and 1.25, so match 0.5 gives sqrt(1.25), about 1.118, where a plain average would
  // give 1.125. On 720 x 1280 both ratios are 2/3 and match makes no difference.
  const Case cases[] = {
      {{1080, 1920}, 0.0f, 1.0f},       {{1080, 1920}, 1.0f, 1.0f},
      {{1080, 2400}, 0.0f, 1.0f},       {{1080, 2400}, 1.0f, 1.25f},
      {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
      {{1536, 2048}, 0.0f, 1536.0f / 1080}, {{1536, 2048}, 1.0f, 2048.0f / 1920},
      {{1536, 2048}, 0.5f, std::sqrt(1536.0f / 1080 * 2048.0f / 1920)},
      {{720, 1280}, 0.0f, 2.0f / 3},    {{720, 1280}, 0.7f, 2.0f / 3},
      {{480, 800}, 0.0f, 480.0f / 1080}, {{480, 800}, 1.0f, 800.0f / 1920},
      {{480, 800}, 2.0f, 800.0f / 1920},  // match is clamped to 0..1
  };
  for (const Case& c : cases)
    EXPECT_NEAR(fp::CanvasScaler::scaleFactorFor(c.screen, ref, c.match), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(RectTransformTest, AnchorsPivotAndSizeAgainstTheParentRect) {
  UiFixture f;
  auto* parent = f.engine.createObject("Parent");
  auto* prt = parent->addComponent<fp::RectTransform>();
  prt->setSizeDelta({400, 200});
  prt->setPivot({0, 0});  // parent rect spans (0,0)-(400,200) in its local space
  struct Case {
    const char* what;
    fp::Vec2 aMin, aMax, pivot, sizeDelta, anchored;
    fp::Vec2 localPosition, size;
  };
  // Size is sizeDelta plus the anchor span times the parent's size; position is the anchored
  // offset from the point between the anchors chosen by the pivot. Stretch with margins: 400 - 20
  // = 380 wide and 200 - 10 = 190 high, centred at (200, 100). Centre anchor: 200 + 10 and 100 -
  // 20 give (210, 80).
  const Case cases[] = {
      {"centre anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -20}, {210, 80}, {100, 50}},
      {"top-left anchor, top-left pivot", {0, 1}, {0, 1}, {0, 1}, {60, 40}, {5, -5}, {5, 195}, {60, 40}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {200, 100}, {380, 190}},
      {"horizontal stretch, bottom pivot", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 7}, {200, 7}, {400, 30}},
      {"right edge anchor", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {50, 50}, {-10, 0}, {390, 100}, {50, 50}},
  };
  for (const Case& c : cases) {
    // The case's text doubles as the object's name, by which the stretched child is found again
    // below.
    auto* o = f.engine.createObject(c.what, parent);
    auto* rt = o->addComponent<fp::RectTransform>();
    rt->setAnchorMin(c.aMin);
    rt->setAnchorMax(c.aMax);
    rt->setPivot(c.pivot);
    rt->setSizeDelta(c.sizeDelta);
    rt->setAnchoredPosition(c.anchored);
    EXPECT_EQ(o->transform().localPosition().xy(), c.localPosition) << c.what;
    EXPECT_EQ(rt->size(), c.size) << c.what;
    // The rect is relative to the object's own pivot, so the stretched child's lower left corner
    // is (-190, -95).
    EXPECT_EQ(rt->rect().min(), (fp::Vec2{-c.pivot.x * c.size.x, -c.pivot.y * c.size.y})) << c.what;
  }
  // Resizing the parent moves stretched children at the next layout pass and at once through setters.
  auto* stretched = parent->find("stretch with margins")->getComponent<fp::RectTransform>();
  // Only the parent is touched: the child's width becomes 800 - 20 = 780 and its centre moves to x
  // = 400.
  prt->setSizeDelta({800, 200});
  EXPECT_EQ(stretched->size(), (fp::Vec2{780, 190}));
  EXPECT_EQ(stretched->object().transform().localPosition().xy(), (fp::Vec2{400, 100}));
  // The anchors stay stretched over 800 units, so a width of 300 has to be stored as a sizeDelta
  // of 300 - 800 = -500.
  stretched->setSizeWithCurrentAnchors(fp::RectTransform::Axis::Horizontal, 300);
  EXPECT_EQ(stretched->size().x, 300);
  EXPECT_EQ(stretched->sizeDelta().x, -500);
}

// A rect's parent rect and a graphic's canvas are remembered while the tree stands still; each
// change of parents or components must find them again.
TEST(RectTransformTest, ParentRectAndCanvasFollowReparentingAndComponentChanges) {
  UiFixture f;
  fp::Camera* cam = f.makeCamera(5);
  fp::Canvas* first = f.makeCanvas("First", fp::RenderMode::ScreenSpaceOverlay, cam);
  fp::Canvas* second = f.makeCanvas("Second", fp::RenderMode::ScreenSpaceCamera, cam);
  fp::SceneObject* panel = f.makeImage(&first->object(), "Panel", {0, 0}, {400, 200});
  fp::SceneObject* icon = f.makeImage(panel, "Icon", {0, 0}, {10, 10});
  auto* iconRect = icon->getComponent<fp::RectTransform>();
  auto* iconImage = icon->getComponent<fp::Image>();
  auto* panelRect = panel->getComponent<fp::RectTransform>();
  // Stretched anchors make the icon's size depend on its parent rect, so a stale parent would
  // show: 400 + 10 by 200 + 10 under the panel.
  iconRect->setAnchorMin({0, 0});
  iconRect->setAnchorMax({1, 1});
  EXPECT_EQ(iconRect->parentRect(), panelRect);
  EXPECT_EQ(iconImage->canvas(), first);
  EXPECT_EQ(iconRect->size(), (fp::Vec2{410, 210}));

  icon->setParent(&second->object(), false);
  EXPECT_EQ(iconRect->parentRect(), second->object().getComponent<fp::RectTransform>());
  EXPECT_EQ(iconImage->canvas(), second);

  icon->setParent(panel, false);
  auto* inner = panel->addComponent<fp::Canvas>();  // a nested canvas is nearer
  EXPECT_EQ(iconImage->canvas(), inner);
  // With both components gone the two lookups differ. The canvas is searched for up the tree and
  // found on First, past the panel; the parent rect comes from the direct parent alone, so it is
  // null although the canvas above has a rect.
  f.engine.destroy(inner);
  f.engine.destroy(panelRect);
  f.engine.runFrame(1.0f / 60);
  EXPECT_EQ(iconImage->canvas(), first);
  EXPECT_EQ(iconRect->parentRect(), nullptr);
  EXPECT_EQ(iconRect->size(), (fp::Vec2{10, 10}));  // no parent rect: the size is its own
}

class CanvasRootTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CanvasRootTest, CameraCanvasMapsCanvasUnitsToWorldUnits) {
  UiFixture f(GetParam());
  auto* cam = f.makeCamera(9.6f, {3, -2, -10});
  auto* canvas = f.makeCanvas("Canvas", fp::RenderMode::ScreenSpaceCamera, cam, 0, {1080, 1920}, 0.5f);
  auto* child = f.makeImage(&canvas->object(), "Walker", {100, -50}, {10, 10});
  f.engine.runFrame(1.0f / 60);

  const fp::Vec2 screen{float(fp::Screen::width()), float(fp::Screen::height())};
  const float sf = fp::CanvasScaler::scaleFactorFor(screen, {1080, 1920}, 0.5f);
  // The camera shows 2 * 9.6 world units over the screen's height, so this is pixels per canvas
  // unit times world units per pixel. On 1080 x 1920 that is 1 * 19.2 / 1920 = 0.01, which puts
  // the child at (4, -2.5) for a camera at (3, -2).
  const float worldPerUnit = sf * (2 * 9.6f / screen.y);
  const fp::Vec3 root = canvas->transform().position();
  EXPECT_NEAR(root.x, 3, 1e-4f);
  EXPECT_NEAR(root.y, -2, 1e-4f);
  EXPECT_NEAR(root.z, -10 + canvas->planeDistance, 1e-4f);
  EXPECT_NEAR(canvas->transform().lossyScale().x, worldPerUnit, 1e-6f);
  EXPECT_EQ(child->transform().localPosition().xy(), (fp::Vec2{100, -50})) << "local values stay canvas units";
  const fp::Vec3 w = child->transform().position();
  EXPECT_NEAR(w.x, 3 + 100 * worldPerUnit, 1e-4f);
  EXPECT_NEAR(w.y, -2 - 50 * worldPerUnit, 1e-4f);
  // The canvas rect covers the screen exactly.
  auto* rt = canvas->object().getComponent<fp::RectTransform>();
  // The rect is in canvas units, so it shrinks as the scale grows: 1080 x 2400 at about 1.118
  // gives roughly 966 x 2147 units.
  EXPECT_NEAR(rt->size().x * sf, screen.x, 1e-2f);
  EXPECT_NEAR(rt->size().y * sf, screen.y, 1e-2f);
  // And the child's world point is where the camera shows its pixel.
  const fp::Vec3 px = cam->worldToScreenPoint(w);
  // Goes back from world to pixels through the camera, which ties the canvas scale and the
  // camera's projection together.
  EXPECT_NEAR(px.x, screen.x / 2 + 100 * sf, 0.05f);
  EXPECT_NEAR(px.y, screen.y / 2 - 50 * sf, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Profiles, CanvasRootTest,
                         ::testing::Values("1080x1920", "1080x2400", "1536x2048", "720x1280", "480x800"));

TEST(LayoutGroupTest, VerticalStacksAndGridWrapsFromTheTopLeft) {
  UiFixture f;
  auto* list = f.engine.createObject("List");
  auto* lrt = list->addComponent<fp::RectTransform>();
  lrt->setSizeDelta({300, 500});
  lrt->setPivot({0, 0});
  auto* v = list->addComponent<fp::VerticalLayoutGroup>();
  v->padding = {10, 20, 30, 0};
  v->spacing = 5;
  std::vector<fp::RectTransform*> rows;
  for (float h : {40.0f, 60.0f}) {
    auto* o = f.engine.createObject("row", list);
    auto* rt = o->addComponent<fp::RectTransform>();
    // The width of 1 is a dummy that the group must replace with 300 - 10 - 20 = 270; the height
    // is kept and decides where the next row starts.
    rt->setSizeDelta({1, h});
    rows.push_back(rt);
  }
  auto* hidden = f.engine.createObject("hidden", list);
  hidden->addComponent<fp::RectTransform>();
  // An inactive child takes no row and no spacing, so two managed children are expected out of
  // three.
  hidden->setActive(false);
  v->setLayout();
  // Children's centres (pivot 0.5) in the list's space: x = 10 + 270/2, y from the top 500.
  EXPECT_EQ(rows[0]->size(), (fp::Vec2{270, 40}));
  // With the list's pivot at its lower left, y grows upwards from 0 to 500. The rows' centres come
  // out at 450 and 395.
  EXPECT_EQ(rows[0]->object().transform().localPosition().xy(), (fp::Vec2{145, 500 - 30 - 20}));
  EXPECT_EQ(rows[1]->object().transform().localPosition().xy(), (fp::Vec2{145, 500 - 30 - 40 - 5 - 30}));
  EXPECT_EQ(v->managedChildren().size(), 2u);

  auto* grid = f.engine.createObject("Grid");
  auto* grt = grid->addComponent<fp::RectTransform>();
  grt->setSizeDelta({350, 400});
  grt->setPivot({0, 0});
  auto* g = grid->addComponent<fp::GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->cellSpacing = {10, 20};
  std::vector<fp::RectTransform*> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(f.engine.createObject("cell", grid)->addComponent<fp::RectTransform>());
  g->setLayout();
  // Three cells need 3 * 100 + 2 * 10 = 320 units; a fourth would need 430.
  EXPECT_EQ(g->columns(), 3) << "three 100-wide cells with 10 gaps fit in 350";
  // The third cell starts at 2 * (100 + 10) = 220. The fourth wraps to the left edge, one cell
  // height plus gap lower: 50 + 20 = 70.
  EXPECT_EQ(cells[2]->object().transform().localPosition().xy(), (fp::Vec2{220 + 50, 400 - 25}));
  EXPECT_EQ(cells[3]->object().transform().localPosition().xy(), (fp::Vec2{50, 400 - 70 - 25}));
}

}  // namespace
