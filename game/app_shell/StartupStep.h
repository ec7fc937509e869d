#pragma once
// The first scene's step of the start-up flow: moves on to the scene at build index 1. The
// consent step takes its place once the game asks for consent to advertising.
#include "platform/core/Component.h"

namespace game {

class StartupStep : public fp::Component {
 public:
  template <class F>
  static void describe(F&) {}

  /// Loads the scene at build index 1.
  void ChangeScene();

 private:
  void start() override { ChangeScene(); }
};

}  // namespace game
