#pragma once
// Tells the player once, on screen, that progress cannot be saved (the save file could be read
// but not written): shown over every screen for a few seconds, then gone.
#include "platform/core/Component.h"

namespace fp {
class Engine;
}

namespace game {

class SaveNotice : public fp::Component {
 public:
  /// Real seconds the notice stays up.
  float Show_Seconds = 6;

  template <class F>
  static void describe(F& f) {
    f.field("Show_Seconds", &SaveNotice::Show_Seconds);
  }

  /// Places the notice if the current settings store cannot save and it was not shown this run.
  static void showOnceIfUnsaved(fp::Engine& engine);

 private:
  void update() override;
  float shown_ = 0;
};

}  // namespace game
