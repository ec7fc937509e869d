/*
 * Runs one interstitial request from loading screen to callback. AdsManager fills in Notify and
 * IsFakeLoading, then OpenFake_Loading starts the timed steps that end in ShowNextScreen.
 */
#include "game/advertising/InterAd_Calling.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace game {

void InterAd_Calling::OpenFake_Loading() {
  if (fp::SceneObject* l = Loading.get()) l->setActive(true);
  startCoroutine(ShowInt());
}

fp::Task InterAd_Calling::ShowInt() {
  fp::log::info("ShowInt");
  engine().setTimeScale(0);
  // Counts real seconds, because game time stands still at time scale 0.
  co_await fp::waitRealSeconds(2);
  engine().setTimeScale(1);
  if (AdsManager::Instance) AdsManager::Instance->InterAd_Show();
  invoke(0.1f, [this] { ShowNextScreen(); });
}

void InterAd_Calling::ShowNextScreen() {
  // The pretend-loading screen takes the place of the callback, so Notify is not run on this path.
  if (IsFakeLoading)
    Fake_Load();
  else if (Notify)
    Notify();
  if (fp::SceneObject* l = Loading.get()) l->setActive(false);
}

void InterAd_Calling::Fake_Load() {
  if (fp::SceneObject* f = FakeLoading.get()) f->setActive(true);
  if (AdsManager* m = AdsManager::Instance) {
    m->Show_BannerAd_Medium(BannerPosition::BottomLeft);
    m->Hide_BannerAd1();
  }
}

}  // namespace game
