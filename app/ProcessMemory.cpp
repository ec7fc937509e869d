#include "app/ProcessMemory.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace app {
namespace {

// The "Name:   123 kB" lines of a /proc file, by name.
void readKiB(const char* file, std::initializer_list<std::pair<const char*, std::size_t*>> wanted) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = line.substr(0, colon);
    for (auto [key, out] : wanted)
      if (name == key) std::istringstream(line.substr(colon + 1)) >> *out;
  }
}

// Resident KiB of every mapping of /proc/self/smaps, summed by what is mapped.
std::vector<std::pair<std::string, std::size_t>> residentByMapping() {
  std::map<std::string, std::size_t> sums;
  std::ifstream in("/proc/self/smaps");
  std::string line, current = "[anon]";
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // A mapping's header starts with its address range "lo-hi perms offset dev inode [path]".
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      std::istringstream fields(line);
      std::string range, perms, offset, dev, inode, path;
      fields >> range >> perms >> offset >> dev >> inode;
      std::getline(fields >> std::ws, path);
      current = path.empty() ? "[anon]" : path;
      continue;
    }
    if (line.rfind("Rss:", 0) == 0) {
      std::size_t kib = 0;
      std::istringstream(line.substr(4)) >> kib;
      sums[current] += kib;
    }
  }
  std::vector<std::pair<std::string, std::size_t>> out(sums.begin(), sums.end());
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return out;
}

}  // namespace

void returnLargeBlocksWhenFreed() {
  // Fixed, this also keeps the heap trimmed whenever more than this lies free at its top.
  constexpr int kLargeBlock = 256 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
}

ProcessMemory readProcessMemory(bool withMappings) {
  ProcessMemory m;
  readKiB("/proc/self/status", {{"VmRSS", &m.rssKiB}, {"VmHWM", &m.peakKiB}});
  std::size_t rollupRss = 0;
  readKiB("/proc/self/smaps_rollup", {{"Rss", &rollupRss}, {"Anonymous", &m.anonKiB}});
  m.fileKiB = rollupRss > m.anonKiB ? rollupRss - m.anonKiB : 0;
  const struct mallinfo2 heap = mallinfo2();
  m.heapInUse = heap.uordblks + heap.hblkhd;
  m.heapFree = heap.fordblks;
  m.heapMapped = heap.hblkhd;
  if (withMappings) m.byMapping = residentByMapping();
  return m;
}

}  // namespace app
