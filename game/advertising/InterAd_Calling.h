#pragma once
// The loading screen in front of an interstitial: game time stops for 2 real seconds, then the
// ad is shown and, 0.1 second later, the screen closes and the caller's callback runs (or the
// pretend-loading screen opens). It lives on the ad manager's object, so every scene can use it.
#include "game/advertising/AdsManager.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace game {

class InterAd_Calling : public fp::Component {
 public:
  fp::Handle<fp::SceneObject> Loading;      ///< The loading screen shown while the interstitial opens.
  fp::Handle<fp::SceneObject> FakeLoading;  ///< The pretend-loading screen.
  fp::Handle<fp::Image> LoadingBar;         ///< The bar of the loading screen (scene data only).

  LoadingComplete Notify;      ///< The callback of the current request.
  bool IsFakeLoading = false;  ///< The current request ends on the pretend-loading screen.

  template <class F>
  static void describe(F& f) {
    f.field("Loading", &InterAd_Calling::Loading)
        .field("FakeLoading", &InterAd_Calling::FakeLoading)
        .field("LoadingBar", &InterAd_Calling::LoadingBar);
  }

  /// Opens the loading screen and starts ShowInt.
  void OpenFake_Loading();
  void ShowNextScreen();
  void Fake_Load();

 private:
  fp::Task ShowInt();
};

}  // namespace game
