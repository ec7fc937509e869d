// Where levels sit on the screen: the board's fit by its limiting side, the area between the top
// bar and the bottom banners, and, for every shipped level on every screen profile, that nothing
// of the level's canvas reaches under the top bar or out of the safe area (loaded headless, no
// drawing: rectangles only). Also the level-complete panel against the gem counter lifted over it.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/level_play/GameManager.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "game/level_play/LevelLayout.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/input/ScreenProfile.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/GameWorld.h"

namespace {

using fp::Rect;

struct FitCase {
  const char* what;
  Rect board, area;
  float scale;
  fp::Vec2 origin;
};

class FitBoardTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitBoardTest, TheLimitingSideDecidesAndTheBoardIsCentred) {
  const FitCase c = GetParam();
  const game::LevelFit f = game::fitBoard(c.board, c.area);
  EXPECT_NEAR(f.scale, c.scale, 1e-4) << c.what;
  EXPECT_NEAR(f.origin.x, c.origin.x, 1e-3) << c.what;
  EXPECT_NEAR(f.origin.y, c.origin.y, 1e-3) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitBoardTest,
    ::testing::Values(
        // A tall phone: the width limits, the board sits in the middle of the spare height.
        FitCase{"width", {-540, -600, 1080, 1300}, {0, 200, 1080, 1800}, 1, {540, 1050}},
        // A tablet: the height limits and the board is centred across.
        FitCase{"height", {-540, -600, 1080, 1300}, {0, 100, 1536, 1690}, 1.3f, {768, 100 + 845 - 50 * 1.3f}},
        // Shrinking as well as growing: half-size both ways, the smaller ratio wins.
        FitCase{"shrink", {0, 0, 200, 100}, {10, 20, 100, 80}, 0.5f, {10, 35}},
        // Nothing to fit into: left as it is.
        FitCase{"empty", {0, 0, 200, 100}, {0, 0, 0, 80}, 1, {0, 0}}),
    [](const auto& i) { return std::string(i.param.what); });

TEST(PlayAreaTest, TheBarAndTheBannersCutTheSafeAreaOnlyFromInside) {
  const Rect safe{0, 60, 1080, 2230};
  const Rect a = game::playArea(safe, 2130, 185);
  EXPECT_EQ(a, (Rect{0, 185, 1080, 1945}));
  // A bar above the safe area's top or a banner below its bottom takes nothing away.
  EXPECT_EQ(game::playArea(safe, 2400, 0), safe);
}

// Every picture and text of the placed level, at its full size, clear of the bar and in the safe
// area. Walls and roads that run past the board's sides (off the screen's edge by design) are
// held to the top and bottom only.
std::vector<std::string> layoutFaults(fp::test::GameWorld& w, const std::string& screen, int n) {
  std::vector<std::string> faults;
  game::Level* level = w.level();
  game::GamePlayManager* m = w.manager();
  auto* canvas = level->object().getComponent<fp::Canvas>();
  if (fp::SceneObject* panel = level->Diamond_Collect ? &level->Diamond_Collect->object() : nullptr)
    panel->transform().setLocalScale({1, 1, 1});  // as it is shown while the walkers walk
  const Rect safe = fp::Screen::safeArea();
  const float bar = m->Top_Bar ? game::screenRect(*m->Top_Bar, *canvas).yMin() : safe.yMax();
  // The board's sides on screen: a wall reaching past them is meant to run off the edge.
  const fp::Camera* cam = canvas->renderCamera();
  const float left = cam->worldToScreenPoint(level->transform().transformPoint({game::kLevelBoard.xMin(), 0, 0})).x;
  const float right = cam->worldToScreenPoint(level->transform().transformPoint({game::kLevelBoard.xMax(), 0, 0})).x;
  constexpr float kSlack = 0.5f;
  auto check = [&](const fp::SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    const Rect r = game::screenRect(o, *canvas);
    const std::string at = screen + " level " + std::to_string(n) + " '" + o.name() + "'";
    if (r.yMax() > bar + kSlack) faults.push_back(at + " reaches under the top bar");
    if (r.yMin() < safe.yMin() - kSlack || r.yMax() > safe.yMax() + kSlack) faults.push_back(at + " leaves the safe area");
    const bool runsOffTheSide = r.xMin() < left - kSlack || r.xMax() > right + kSlack;
    if (!runsOffTheSide && (r.xMin() < safe.xMin() - kSlack || r.xMax() > safe.xMax() + kSlack))
      faults.push_back(at + " leaves the safe area at the side");
  };
  for (fp::Image* img : level->object().getComponentsInChildren<fp::Image>())
    if (img->sprite) check(img->object());
  for (fp::Text* t : level->object().getComponentsInChildren<fp::Text>()) check(t->object());
  return faults;
}

TEST(LevelLayoutTest, EveryShippedLevelStaysClearOfTheTopBarAndInsideTheSafeAreaOnEveryProfile) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  for (const fp::ScreenProfile& p : fp::ScreenProfile::known()) {
    app::HeadlessGame::Options o;
    o.screen = p.name;
    fp::test::GameWorld w(o);
    w.startLevel(1, 3);
    const int levels = game::GameManager::Instance->Max_Levels;
    ASSERT_GE(levels, 10);
    for (int n = 1; n <= levels; ++n) {
      w.startLevel(n, 3);
      ASSERT_TRUE(w.level() && w.manager()->Top_Bar) << p.name << " level " << n;
      ASSERT_FALSE(w.level()->Players.empty()) << p.name << " level " << n << ": the walkers were not created";
      for (const std::string& f : layoutFaults(w, p.name, n)) ADD_FAILURE() << f;
    }
  }
}

// The fit holds the level still: the same pixels a frame after placing and seconds later.
TEST(LevelLayoutTest, APlacedLevelDoesNotMoveWhileItIsPlayed) {
  app::HeadlessGame::Options o;
  o.screen = "1536x2048";
  fp::test::GameWorld w(o);
  w.startLevel(12, 1);
  const fp::Vec3 before = w.level()->transform().position();
  const float scale = w.level()->transform().localScale().x;
  w.seconds(3);
  EXPECT_EQ(w.level()->transform().position(), before);
  EXPECT_EQ(w.level()->transform().localScale().x, scale);
  // Fitted, not laid out by the canvas scaler's width match (1536 / 1080 pixels per unit).
  EXPECT_TRUE(w.level()->object().getComponent<fp::Canvas>()->fitted());
  EXPECT_LT(w.level()->object().getComponent<fp::Canvas>()->scaleFactor(), 1536.0f / 1080 - 0.01f);
}

// On a win the gem counter is drawn above the panel's dim; it must not sit on the panel itself.
TEST(LevelLayoutTest, TheLiftedGemCounterKeepsOffTheLevelCompletePanelOnEveryProfile) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  for (const fp::ScreenProfile& p : fp::ScreenProfile::known()) {
    app::HeadlessGame::Options o;
    o.screen = p.name;
    fp::test::GameWorld w(o);
    w.startLevel(1, 3);
    game::GamePlayManager* m = w.manager();
    m->LevelDecision(true);
    w.frames(30);  // the bar's "In" animation has ended
    fp::SceneObject* panel = m->LevelComplete->find("Panel");
    ASSERT_TRUE(panel) << p.name;
    fp::SceneObject& bar = m->Germs_Bar->object();
    auto* ui = w.engine().findObject("UI")->getComponent<fp::Canvas>();
    const Rect a = game::screenRect(bar, *ui), b = game::screenRect(*panel, *ui);
    const bool overlap = a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    EXPECT_FALSE(overlap) << p.name << ": the gem counter (" << a.yMin() << ".." << a.yMax()
                          << ") overlaps the panel (" << b.yMin() << ".." << b.yMax() << ")";
  }
}

}  // namespace
