/*
 * Takes the whole queue out under the lock and runs it unlocked, so a step can post another
 * without deadlock; that one waits for the next run.
 */
#include "platform/sdk/MainThreadExecutor.h"

namespace fp::sdk {

void MainThreadExecutor::post(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(fn));
}

int MainThreadExecutor::runPending() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard lock(mutex_);
    run.swap(queue_);
  }
  for (auto& fn : run) fn();
  return int(run.size());
}

size_t MainThreadExecutor::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace fp::sdk
