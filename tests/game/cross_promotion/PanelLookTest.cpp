// The shipped panel with the sample games, drawn on two phone shapes: every picture inside the
// panel, none under the skip button or another picture, the skip button inside the safe area.
// The frames are saved as PNG (into $FP_PROMO_SHOTS when set) for a look by eye.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/input/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/PromoRig.h"

namespace fp::test {
namespace {

fp::Rect screenRect(fp::SceneObject* o) {
  fp::Vec3 c[4];
  o->getComponent<fp::RectTransform>()->getWorldCorners(c);  // an overlay canvas: world is pixels
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

bool inside(const fp::Rect& inner, const fp::Rect& outer) {
  return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
         inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

bool overlap(const fp::Rect& a, const fp::Rect& b) {
  return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f &&
         b.yMin() < a.yMax() - 0.5f;
}

std::string shotPath(const std::string& name) {
  const char* dir = std::getenv("FP_PROMO_SHOTS");
  return (dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) / (name + ".png");
}

// Shows the panel with `count` sample games and checks where everything landed; with `shots`, saves
// the frames before and after the skip button appears.
void checkPanel(const char* screen, int count, bool shots) {
  {
    {
      const std::string tag = std::string(screen) + "_" + std::to_string(count) + "games";
      PromoRig rig;
      rig.sample(count);
      app::HeadlessGame::Options o;
      o.screen = screen;
      o.render = shots;
      rig.startGamePlay(o);
      ASSERT_TRUE(rig.settle()) << tag;
      ASSERT_TRUE(rig.cp()->CheckCP_Loaded()) << tag;
      rig.cp()->Show_CP_withAction([] {});
      rig.world->frames(2);
      auto* render = rig.world->engine().system<fp::RenderSystem>();
      if (shots) {
        ASSERT_NE(render, nullptr);
        EXPECT_TRUE(render->saveScreenshot(shotPath("promo_" + tag + "_before_skip"))) << tag;
      }
      rig.world->seconds(1.1);
      ASSERT_TRUE(rig.cp()->Skip_it->activeSelf()) << tag;
      if (shots) {
        EXPECT_TRUE(render->saveScreenshot(shotPath("promo_" + tag + "_with_skip"))) << tag;
      }

      fp::SceneObject* container = rig.cp()->CP_Parent.get();
      const fp::Rect panel = screenRect(container->parent());
      const fp::Rect skip = screenRect(rig.cp()->Skip_it.get());
      const fp::Rect safe = fp::Screen::safeArea();
      EXPECT_TRUE(inside(skip, panel)) << tag;
      EXPECT_TRUE(inside(skip, safe)) << tag << ": the skip button is under a notch or the gesture bar";
      ASSERT_EQ(int(container->childCount()), count) << tag;
      for (size_t i = 0; i < container->childCount(); ++i) {
        const fp::Rect item = screenRect(container->child(i));
        EXPECT_TRUE(inside(item, panel)) << tag << ": picture " << i + 1 << " spills out of the panel";
        EXPECT_FALSE(overlap(item, skip)) << tag << ": picture " << i + 1 << " lies under the skip button";
        for (size_t j = 0; j < i; ++j)
          EXPECT_FALSE(overlap(item, screenRect(container->child(j))))
              << tag << ": pictures " << j + 1 << ", " << i + 1;
      }
    }
  }
}

TEST(CrossPromotionPanelLook, PicturesSitInsideThePanelClearOfTheSkipButton) {
  for (const char* screen : {"1080x1920", "1080x2400"})
    for (int count : {3, 7}) checkPanel(screen, count, false);
}

// The same, drawn and saved (a few seconds of rendering, so out of the default run).
TEST(SlowCrossPromotionPanelLook, ScreenshotsOfThePanel) {
  for (const char* screen : {"1080x1920", "1080x2400"})
    for (int count : {3, 7}) checkPanel(screen, count, true);
}

}  // namespace
}  // namespace fp::test
