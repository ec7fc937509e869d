#pragma once
// Steps handed over from anywhere to run on the main thread at the start of the next frame
// (the sdk system drains it before the ads service raises its events).
#include <functional>
#include <mutex>
#include <vector>

namespace fp::sdk {

class MainThreadExecutor {
 public:
  /// Queues fn; safe from any thread. It runs at the next runPending, never inside post.
  void post(std::function<void()> fn);
  /// Runs what was queued before this call, in order (main thread); returns how many ran.
  int runPending();
  [[nodiscard]] size_t pending() const;  ///< Steps waiting.

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace fp::sdk
