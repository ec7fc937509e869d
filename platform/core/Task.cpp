#include "platform/core/Task.h"

#include <array>
#include <new>

namespace fp::detail {
namespace {

// Frames are kept in size classes of 64 bytes up to 4 KiB (the game's sequences are a few hundred
// bytes); a larger frame, or one past a class's limit, goes straight back to the heap.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;
constexpr int kKeptPerClass = 32;

struct FreeFrame {
  FreeFrame* next;
};

struct Pool {
  std::array<FreeFrame*, kClasses> heads{};
  std::array<int, kClasses> counts{};
  std::size_t kept = 0;
  ~Pool();
};

// Set once this thread's pool is gone: frames freed later (by objects destroyed with the
// program's statics) go straight back to the heap.
thread_local bool tPoolGone = false;
thread_local Pool tPool;

Pool::~Pool() {
  for (FreeFrame*& head : heads)
    while (FreeFrame* f = head) {
      head = f->next;
      ::operator delete(f);
    }
  kept = 0;
  tPoolGone = true;
}

std::size_t classOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

}  // namespace

void* FramePool::take(std::size_t bytes) {
  const std::size_t c = classOf(bytes);
  if (c >= kClasses || tPoolGone) return ::operator new(bytes);
  if (FreeFrame* f = tPool.heads[c]) {
    tPool.heads[c] = f->next;
    --tPool.counts[c];
    --tPool.kept;
    return f;
  }
  return ::operator new(c * kGrain);  // the whole class, so any frame of the class fits it later
}

void FramePool::give(void* frame, std::size_t bytes) noexcept {
  const std::size_t c = classOf(bytes);
  if (c >= kClasses || tPoolGone || tPool.counts[c] >= kKeptPerClass) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = tPool.heads[c];
  tPool.heads[c] = f;
  ++tPool.counts[c];
  ++tPool.kept;
}

std::size_t FramePool::kept() noexcept { return tPoolGone ? 0 : tPool.kept; }

}  // namespace fp::detail
