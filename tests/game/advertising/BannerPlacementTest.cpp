// The banners never cover a level's play area: every sprite of every shipped level, on each of
// the five screen profiles, stays clear of the two small banners stacked at the bottom (validation
// of the shipped content against the banner layout).
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/advertising/AdScreen.h"
#include "game/level_play/GameManager.h"
#include "game/level_play/Level.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/GameWorld.h"

namespace {

using fp::sdk::AdPosition;
using fp::sdk::AdSize;

// The lowest screen pixel any picture of the placed level reaches (walkers, houses, diamonds,
// hazards: the level's canvas images, and any sprite renderers).
float lowestPixel(fp::test::GameWorld& w) {
  game::Level* level = w.level();
  fp::Camera* cam = fp::Camera::main();
  float lowest = 1e9f;
  for (fp::Image* img : level->object().getComponentsInChildren<fp::Image>()) {
    if (!img->object().activeInHierarchy() || !img->sprite) continue;
    auto* rt = img->object().getComponent<fp::RectTransform>();
    if (!rt) continue;
    fp::Vec3 corners[4];
    rt->getWorldCorners(corners);
    for (const fp::Vec3& c : corners) lowest = std::min(lowest, cam->worldToScreenPoint(c).y);
  }
  for (fp::SpriteRenderer* s : level->object().getComponentsInChildren<fp::SpriteRenderer>()) {
    if (!s->object().activeInHierarchy()) continue;
    const fp::Vec2 h = s->drawnSize() * 0.5f;
    for (fp::Vec2 c : {fp::Vec2{-h.x, -h.y}, fp::Vec2{h.x, -h.y}})
      lowest = std::min(lowest, cam->worldToScreenPoint(s->transform().transformPoint({c.x, c.y, 0})).y);
  }
  return lowest;
}

TEST(BannerPlacement, TheStackedSmallBannersStayClearOfEveryLevelOnEveryScreen) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  for (const char* screen : {"1080x1920", "1080x2400", "1536x2048", "720x1280", "480x800"}) {
    app::HeadlessGame::Options o;
    o.screen = screen;
    fp::test::GameWorld w(o);
    // Both small banners sit at the bottom (the template's banner1 and banner2), the second above the first.
    const fp::Rect first = game::AdScreen::bannerRect(AdSize::banner(), AdPosition::Bottom);
    const fp::Rect second = game::AdScreen::bannerRect(AdSize::banner(), AdPosition::Bottom, first.height);
    EXPECT_LE(first.width, float(fp::Screen::width())) << screen;
    w.startLevel(1, 3);
    const int levels = game::GameManager::Instance->Max_Levels;
    ASSERT_GE(levels, 10);
    for (int n = 1; n <= levels; ++n) {
      w.startLevel(n, 3);
      ASSERT_TRUE(w.level()) << screen << " level " << n;
      ASSERT_LT(lowestPixel(w), float(fp::Screen::height())) << screen << " level " << n << " shows no picture";
      EXPECT_GT(lowestPixel(w), second.yMax()) << screen << ": level " << n << " reaches under the banners";
    }
  }
}

}  // namespace
