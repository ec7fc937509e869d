#pragma once
// What this process holds in memory now, read from the kernel and the allocator: the figure a
// memory budget is checked against, and the breakdown that says where it goes.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct ProcessMemory {
  std::size_t rssKiB = 0;       ///< Resident now (VmRSS).
  std::size_t peakKiB = 0;      ///< Highest resident so far (VmHWM).
  std::size_t anonKiB = 0;      ///< Resident anonymous pages: heap, stacks, frame surfaces.
  std::size_t fileKiB = 0;      ///< Resident file pages: code and data of the program and its libraries.
  std::size_t heapInUse = 0;    ///< Bytes malloc has handed out and not had back.
  std::size_t heapFree = 0;     ///< Bytes malloc keeps free in its arenas (not returned to the system).
  std::size_t heapMapped = 0;   ///< Of those in use, bytes in blocks mmap-ed on their own (large ones).
  /// Resident KiB per mapped file (or "[heap]", "[stack]", "[anon]"), largest first; filled only
  /// when asked for.
  std::vector<std::pair<std::string, std::size_t>> byMapping;
};

/// Makes the allocator hand every large block (a frame copy, a decoded file, a big raster) straight
/// back to the system when it is freed. By default it keeps raising the size it maps blocks for to
/// the largest one freed so far, so after the first 8 MB frame copy is freed the next ones come
/// from the heap, and once freed stay resident as free heap. Call once, at start-up.
void returnLargeBlocksWhenFreed();

/// Reads /proc/self/status, /proc/self/smaps_rollup and the allocator's counters; zeros where a
/// source cannot be read.
[[nodiscard]] ProcessMemory readProcessMemory(bool withMappings = false);

}  // namespace app
