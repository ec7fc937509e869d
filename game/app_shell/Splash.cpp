#include "game/app_shell/Splash.h"

#include "game/app_shell/FillBar.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace game {

void Splash::start() { startCoroutine(run()); }

fp::Task Splash::run() {
  co_await fp::nextFrame();
  fp::Handle<Splash> self(this);
  auto done = [self] {
    Splash* s = self.get();
    if (!s) return;
    if (fp::SceneObject* ads = s->Ads.get()) ads->setActive(true);
    s->engine().scenes().loadScene(s->First_Scene);
  };
  if (fp::Image* bar = Loading.get()) {
    fillBar(*bar, kFillSeconds).onComplete(done);
  } else {
    // No bar to watch: keep the same pace so the start-up flow does not change.
    fp::log::warning("Splash: no loading bar; waiting without one");
    co_await fp::waitSeconds(kFillSeconds);
    done();
  }
}

}  // namespace game
