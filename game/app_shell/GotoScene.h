#pragma once
// Menu-driven scene changes: every one passes through the "Loading" screen, which then opens
// the scene named here. Also opens the privacy-policy page.
#include <string>

#include "platform/core/Component.h"

namespace game {

class GotoScene : public fp::Component {
 public:
  /// The scene changer of the current screen; the one created last wins.
  static GotoScene* Instance;

  /// Opens scene `Name` through the loading screen (the medium banner goes first).
  void SceneName(const std::string& Name);
  /// The same with the button click, and marks the run as loading with an advertisement.
  void LoadSceneWithAd(const std::string& Scenename);
  /// Opens `Url` in the device's browser.
  void PrivacyPolicy(const std::string& Url);

 private:
  void awake() override;
  void onDestroy() override;
  void toLoadingScreen(const std::string& next);
};

}  // namespace game
