#pragma once
// The device's back key (Escape in the window): on screens away from the menu it goes back to
// the menu through the loading screen, as their home buttons do; on the menu it closes an open panel.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace game {

class BackKey : public fp::Component {
 public:
  std::string SceneName = "Menu";                   ///< Where the key leads; empty: nowhere (only closes panels).
  std::vector<fp::Handle<fp::SceneObject>> Panels;  ///< Panels closed by the key, the first open one first.
  /// While one of these shows, the key does nothing (a level's results wait for the player's choice).
  std::vector<fp::Handle<fp::SceneObject>> Blockers;

  template <class F>
  static void describe(F& f) {
    f.field("SceneName", &BackKey::SceneName).field("Panels", &BackKey::Panels).field("Blockers", &BackKey::Blockers);
  }

  /// What a press of the back key does now.
  void Back();

 private:
  void update() override;
};

}  // namespace game
