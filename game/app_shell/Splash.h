#pragma once
// The splash screen: its bar fills in 4 seconds, then the advertising object is switched on and
// the first scene opens.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace game {

class Splash : public fp::Component {
 public:
  fp::Handle<fp::Image> Loading;    ///< The progress bar (a filled image).
  std::string First_Scene;          ///< The scene opened when the bar is full.
  fp::Handle<fp::SceneObject> Ads;  ///< The advertising manager's object, inactive until the bar is full.

  /// Seconds the bar takes to fill.
  static constexpr float kFillSeconds = 4;

  template <class F>
  static void describe(F& f) {
    f.field("Loading", &Splash::Loading).field("First_Scene", &Splash::First_Scene).field("Ads", &Splash::Ads);
  }

 private:
  void start() override;
  fp::Task run();
};

}  // namespace game
