#pragma once
// Counts every allocation of the process, for benchmarks that report allocations per frame.
// It replaces the global operator new and delete, so include it from one file per program only
// (each file in bench/ is its own program).
#include <atomic>
#include <cstdlib>
#include <new>

namespace fp::bench {
inline std::atomic<long> gAllocations{0};
/// Allocations made so far by any thread.
inline long allocations() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace fp::bench

// The replacements pair malloc with free themselves; the compiler cannot see that once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  fp::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
