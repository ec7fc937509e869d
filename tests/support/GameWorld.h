#pragma once
// The game's tests play through the same headless game as the level validator.
#include <stdexcept>
#include <string>

#include "app/HeadlessGame.h"

namespace fp::test {

/// A headless game that fails the test loudly when it cannot start.
class GameWorld : public app::HeadlessGame {
 public:
  GameWorld() : GameWorld(Options{}) {}
  explicit GameWorld(Options options) : HeadlessGame(std::move(options)) {
    if (!error().empty()) throw std::runtime_error(error());
  }
  void startLevel(int n, int settleFrames = 12) {
    if (!HeadlessGame::startLevel(n, settleFrames)) throw std::runtime_error(error());
  }
  void startApp(int settleFrames = 1) {
    if (!HeadlessGame::startApp(settleFrames)) throw std::runtime_error(error());
  }
  void startScene(const std::string& name, int settleFrames = 1) {
    if (!HeadlessGame::startScene(name, settleFrames)) throw std::runtime_error(error());
  }
};

}  // namespace fp::test
