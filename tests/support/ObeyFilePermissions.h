#pragma once
// For tests of files the game may not write. Root reads, writes and searches past permission
// bits; a child process that must meet them gives up those powers instead of changing user, so it
// still reaches its own files wherever the checkout is (a fresh clone in a 0700 temporary folder).
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <initializer_list>

namespace fp::test {

/// Gives up, for this process and what it execs, the capabilities that override file permissions
/// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER). True when they are gone or were never held.
inline bool obeyFilePermissions() {
  if (geteuid() != 0) return true;
  const std::initializer_list<int> overrides = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
  // Out of the bounding set first: a program root execs would otherwise be given them again.
  for (int cap : overrides)
    if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (int cap : overrides) {
    const unsigned bit = 1u << (cap % 32);
    data[cap / 32].effective &= ~bit;
    data[cap / 32].permitted &= ~bit;
    data[cap / 32].inheritable &= ~bit;
  }
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace fp::test
