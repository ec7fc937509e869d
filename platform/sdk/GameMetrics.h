#pragma once
// The second analytics service, for game-progress reporting. The game only initialises it.
namespace fp::sdk {

class GameMetrics {
 public:
  /// Starts it (once) and writes "game metrics: initialized" to the log.
  void initialize();
  [[nodiscard]] bool initialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};

}  // namespace fp::sdk
