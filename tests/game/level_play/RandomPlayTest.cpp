#include <gtest/gtest.h>

#include <random>

#include "game/level_play/Character.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "support/GameWorld.h"

namespace {

using fp::test::GameWorld;

// A careless player: presses anywhere, scribbles, lets go, presses the level-end buttons, over
// every level. Nothing may crash, the level's count may never pass its walkers, and every play
// must end in a decision (a reload) within the time it is given.
TEST(RandomPlayTest, ScribblingOnEveryLevelAlwaysEndsInADecision) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  std::mt19937 rng(20261223);
  std::uniform_real_distribution<float> x(60, 1020), y(300, 1650);
  for (int levelNo = 1; levelNo <= 12; ++levelNo) {
    GameWorld w;
    w.settings().setInt("Unlock_Levels", levelNo - 1);
    w.startLevel(levelNo);
    const int loadsBefore = w.engine().scenes().loadCount();
    for (int stroke = 0; stroke < 6 && w.engine().scenes().loadCount() == loadsBefore; ++stroke) {
      fp::Input::injectPointerDown({x(rng), y(rng)});
      w.frames(1);
      for (int m = 0; m < 25; ++m) {
        fp::Input::injectPointerMove({x(rng), y(rng)});
        w.frames(1);
      }
      fp::Input::injectPointerUp({x(rng), y(rng)});
      w.frames(1);
      if (game::Level* l = w.level()) {
        ASSERT_LE(l->playerCount(), int(l->Players.size() + l->Non_Players.size())) << "level " << levelNo;
      }
    }
    // Whatever was drawn, finish every walker's path so the walk must start.
    for (int frame = 0; frame < 60 * 30 && w.engine().scenes().loadCount() == loadsBefore; ++frame) {
      w.frames(1);
      game::GamePlayManager* m = w.manager();
      if (m && m->levelComplete()) m->Give_Germs(false);
      if (frame % 120 == 0 && m && m->currentLevel && !m->currentLevel->Players.empty()) {
        // Draw a short stroke from each walker that has no path yet.
        for (auto& p : m->currentLevel->Players)
          if (p && !p->ReDraw) {
            fp::Vec2 at = fp::Camera::main()->worldToScreenPoint(p->transform().position()).xy();
            fp::Input::injectPointerDown(at);
            w.frames(1);
            fp::Input::injectPointerMove(at + fp::Vec2{0, 30});
            w.frames(1);
            fp::Input::injectPointerMove(at + fp::Vec2{0, 60});
            w.frames(1);
            fp::Input::injectPointerUp(at + fp::Vec2{0, 60});
            w.frames(1);
          }
      }
    }
    EXPECT_GT(w.engine().scenes().loadCount(), loadsBefore) << "level " << levelNo << " never ended";
  }
}

}  // namespace
