#include "game/app_shell/LoadScene.h"

#include "game/app_shell/FillBar.h"
#include "game/level_play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace game {

void LoadScene::start() { startCoroutine(run()); }

void LoadScene::openNext() {
  GameManager* gm = GameManager::Instance;
  if (!gm || gm->SceneName.empty()) {
    // Nobody named a scene (the loading screen was opened on its own): the menu side of the app.
    fp::log::error("Loading: no scene to open next; opening the scene at build index 1");
    engine().scenes().loadScene(1);
    return;
  }
  if (engine().scenes().buildIndexOf(gm->SceneName) < 0) {
    // A scene outside the build would leave the player on this screen for good.
    fp::log::error("Loading: '" + gm->SceneName + "' is not a scene of the build; opening the scene at build index 1");
    engine().scenes().loadScene(1);
    return;
  }
  engine().scenes().loadScene(gm->SceneName);
}

fp::Task LoadScene::run() {
  co_await fp::nextFrame();
  fp::Handle<LoadScene> self(this);
  auto played = [] {
    if (GameManager::Instance && GameManager::Instance->isLoadAd) fp::log::debug("PlayAds");
  };
  auto done = [self] {
    if (LoadScene* s = self.get()) s->openNext();
  };
  if (fp::Image* bar = Loading.get()) {
    fillBar(*bar, kFillSeconds).onPlay(played).onComplete(done);
  } else {
    fp::log::warning("Loading: no loading bar; waiting without one");
    played();
    co_await fp::waitSeconds(kFillSeconds);
    done();
  }
}

}  // namespace game
