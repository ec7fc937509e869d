#pragma once
// Tells its handlers when the app moves to the background or back to the foreground. Fed by the
// window (minimised or focus lost = background, restored or focus regained = foreground) and by
// the automation runner. Only changes are told: a second "foreground" in a row says nothing.
#include <functional>
#include <vector>

#include "platform/sdk/AdTypes.h"

namespace fp::sdk {

class AppStateNotifier {
 public:
  using Handler = std::function<void(AppState)>;

  /// Adds a handler (main thread); the same handler added twice is told twice.
  void add(Handler handler) { handlers_.push_back(std::move(handler)); }
  /// The app is now in `state`; tells every handler, in the order added, if that is a change.
  void notify(AppState state);
  [[nodiscard]] AppState state() const { return state_; }
  [[nodiscard]] size_t handlerCount() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
  AppState state_ = AppState::Foreground;
};

}  // namespace fp::sdk
