#pragma once
// Timed sequences as C++20 coroutines. A Task is started by Component::startCoroutine, runs
// to its first co_await at once, and is resumed by the engine when what it waits for is done.
//
//   fp::Task Blink::run() {
//     co_await fp::waitSeconds(0.5f);      // scaled game time
//     co_await fp::waitRealSeconds(2.0f);  // real time, runs while the time scale is 0
//     co_await fp::nextFrame();
//     co_await fp::waitUntil([&] { return ready; });
//   }
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace fp {

/// What a suspended sequence waits for, checked once a frame after the updates.
struct WaitCondition {
  enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until } kind = Kind::NextFrame;
  double duration = 0;
  double start = 0;        // clock value when the wait began (filled in by the engine)
  long startFrame = 0;     // a wait never ends in the frame it began
  std::function<bool()> predicate;
};

/// Something that finishes later (a web request, a scene load); awaitable from a Task.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  [[nodiscard]] virtual bool isDone() const = 0;
};

namespace detail {
/// Storage for coroutine frames, recycled by size on the thread that frees them: sequences that
/// start again and again in play (a road's next vehicle, a walker's turn) then allocate nothing
/// once each size has been met.
struct FramePool {
  static void* take(std::size_t bytes);
  static void give(void* frame, std::size_t bytes) noexcept;
  /// Frames kept for reuse on this thread now (for the tests).
  static std::size_t kept() noexcept;
};
}  // namespace detail

class Task {
 public:
  struct promise_type {
    static void* operator new(std::size_t bytes) { return detail::FramePool::take(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { detail::FramePool::give(frame, bytes); }

    WaitCondition wait;
    bool waiting = false;
    bool running = false;  // inside resume(); a stop then only marks it
    Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // no exceptions cross components
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Task() { reset(); }

  [[nodiscard]] bool done() const { return !h_ || h_.done(); }
  /// Hands the coroutine over to the scheduler, which then owns it.
  [[nodiscard]] Handle release() { return std::exchange(h_, {}); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

/// The awaitable behind every wait: records the condition in the promise and suspends.
struct WaitAwaiter {
  WaitCondition condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() const noexcept {}
};

[[nodiscard]] inline WaitAwaiter waitOf(WaitCondition::Kind kind, double seconds = 0, std::function<bool()> p = {}) {
  WaitAwaiter w;
  w.condition.kind = kind;
  w.condition.duration = seconds;
  w.condition.predicate = std::move(p);
  return w;
}
/// Ends at the next frame.
[[nodiscard]] inline WaitAwaiter nextFrame() { return waitOf(WaitCondition::Kind::NextFrame); }
/// Ends once `s` seconds of scaled time have passed (at the next frame at the earliest).
[[nodiscard]] inline WaitAwaiter waitSeconds(double s) { return waitOf(WaitCondition::Kind::ScaledSeconds, s); }
/// Ends once `s` seconds of real time have passed; runs on while the time scale is 0.
[[nodiscard]] inline WaitAwaiter waitRealSeconds(double s) { return waitOf(WaitCondition::Kind::RealSeconds, s); }
/// Ends at the first frame (after this one) where `p` is true.
[[nodiscard]] inline WaitAwaiter waitUntil(std::function<bool()> p) {
  return waitOf(WaitCondition::Kind::Until, 0, std::move(p));
}
[[nodiscard]] inline WaitAwaiter waitFor(std::shared_ptr<AsyncOperation> op) {
  return waitUntil([op = std::move(op)] { return !op || op->isDone(); });
}

}  // namespace fp
