#pragma once
// The machine's network interfaces, as the reachability check sees them.

namespace fp {

/// Looks at the interfaces through getifaddrs.
class NetworkInterfaces {
 public:
  /// An interface counts when it is up, running, not loopback and has an IPv4 or IPv6 address.
  [[nodiscard]] static bool isUsable(unsigned flags, int addressFamily);
  /// True when any interface of the machine is usable; false also if they cannot be listed.
  [[nodiscard]] static bool anyUsable();
};

}  // namespace fp
