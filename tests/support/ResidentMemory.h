#pragma once
// The resident memory of this process, for the tests and benchmarks that bound what a download keeps.
#include <fstream>

#include <unistd.h>

namespace fp::test {

/// Resident set size in KiB, read from /proc/self/statm.
inline long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace fp::test
