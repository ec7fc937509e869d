/*
 * Decides whether the machine has a network by walking the system's interface list until one entry
 * passes the flag and address family test.
 */
#include "platform/device/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace fp {

bool NetworkInterfaces::isUsable(unsigned flags, int addressFamily) {
  if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) return false;
  return addressFamily == AF_INET || addressFamily == AF_INET6;
}

bool NetworkInterfaces::anyUsable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  // Entries can come without an address, so ifa_addr is checked before its family is read.
  for (ifaddrs* i = list; i && !found; i = i->ifa_next)
    found = i->ifa_addr && isUsable(i->ifa_flags, i->ifa_addr->sa_family);
  freeifaddrs(list);
  return found;
}

}  // namespace fp
