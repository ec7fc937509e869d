#pragma once
// The loading screen between menu-driven scene changes: its bar fills in 2 seconds, then the
// scene named in the game state opens.
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace game {

class LoadScene : public fp::Component {
 public:
  fp::Handle<fp::Image> Loading;  ///< The progress bar (a filled image).

  /// Seconds the bar takes to fill.
  static constexpr float kFillSeconds = 2;

  template <class F>
  static void describe(F& f) {
    f.field("Loading", &LoadScene::Loading);
  }

 private:
  void start() override;
  fp::Task run();
  void openNext();
};

}  // namespace game
