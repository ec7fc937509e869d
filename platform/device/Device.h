#pragma once
// The phone-side services of the desktop build: opening web and store pages, the package id,
// network reachability and the screen's sleep timeout. Process-wide, safe from any thread.
//
//   fp::Device::setOpenUrlMode(fp::OpenUrlMode::Launch);     // windowed runs
//   fp::Device::openUrl("market://details?id=" + std::string(fp::Device::packageId()));
//   if (fp::Device::reachability() == fp::NetworkReachability::NotReachable) ...
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

/// What openUrl does with an address that passes the rules.
enum class OpenUrlMode {
  Record,  ///< Keep it in openedUrls() only (default: tests, headless and automation runs).
  Launch,  ///< Hand it to the launcher (xdg-open), and record it too.
  Refuse,  ///< Open nothing; log that it was refused.
};

/// Whether the network can be reached.
enum class NetworkReachability {
  NotReachable,                  ///< No usable interface, or forced offline.
  ReachableViaLocalAreaNetwork,  ///< An interface is up with an address, or forced online.
};

/// Starts the opener: receives the whole argv ({"xdg-open", url}); true if it started.
using UrlLauncher = std::function<bool(const std::vector<std::string>& argv)>;

class Device {
 public:
  static constexpr int NeverSleep = -1;     ///< Screen sleep timeout: keep the screen on.
  static constexpr int SystemSetting = -2;  ///< Screen sleep timeout: whatever the system says.
  static constexpr const char* kOpener = "xdg-open";  ///< The desktop's opener, looked up on PATH.

  /// Opens an http:, https: or market: address (see UrlPolicy); anything else is refused with a
  /// log line. True when the address was accepted and recorded or handed on.
  static bool openUrl(std::string_view url);
  static void setOpenUrlMode(OpenUrlMode mode);           ///< Record (default), Launch or Refuse.
  [[nodiscard]] static OpenUrlMode openUrlMode();         ///< The current mode.
  [[nodiscard]] static std::vector<std::string> openedUrls();  ///< Accepted addresses, oldest first.
  static void clearOpenedUrls();                          ///< Forgets the accepted addresses.
  /// Replaces how Launch mode starts the opener (tests); null restores posix_spawn of xdg-open.
  static void setLauncher(UrlLauncher launcher);

  /// The app's package identifier (the FP_PACKAGE_ID build setting).
  [[nodiscard]] static std::string_view packageId();

  /// Reachability: the override if set, else a look at the machine's interfaces.
  [[nodiscard]] static NetworkReachability reachability();
  /// Forces reachability (true online, false offline, as --online/--offline); nullopt checks for real.
  static void setReachabilityOverride(std::optional<bool> online);
  [[nodiscard]] static std::optional<bool> reachabilityOverride();  ///< The override, if any.

  /// Seconds of idle before the screen sleeps, NeverSleep or SystemSetting (the default).
  [[nodiscard]] static int screenSleepTimeout();
  /// Sets the timeout; values below SystemSetting are refused with a warning.
  static void setScreenSleepTimeout(int seconds);

  /// Every setting back to its default and the record emptied (between tests and runs).
  static void reset();
};

}  // namespace fp
