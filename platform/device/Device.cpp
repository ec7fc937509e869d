/*
 * Keeps the process-wide device settings in one mutex-guarded state and answers from it. openUrl
 * puts the address through UrlPolicy, then lets the current mode decide between refusing,
 * recording and launching, while reachability prefers a stored override to a look at the
 * interfaces. Both copy what they need under the lock and do the slower work after letting it go.
 */
#include "platform/device/Device.h"

#include <mutex>

#include "platform/core/Log.h"
#include "platform/device/NetworkInterfaces.h"
#include "platform/device/ProcessLauncher.h"
#include "platform/device/UrlPolicy.h"

#ifndef FP_PACKAGE_ID
#error "FP_PACKAGE_ID must be defined by the build (CMake cache variable FP_PACKAGE_ID)"
#endif

namespace fp {
namespace {

struct DeviceState {
  std::mutex mutex;
  OpenUrlMode mode = OpenUrlMode::Record;
  std::vector<std::string> opened;
  UrlLauncher launcher;
  std::optional<bool> online;
  int sleepTimeout = Device::SystemSetting;
};

// Built on first use; C++ runs the construction once even when several threads arrive together.
DeviceState& state() {
  static DeviceState s;
  return s;
}

bool launchWithSpawn(const std::vector<std::string>& argv) {
  std::string error;
  if (ProcessLauncher::spawnDetached(argv, error)) return true;
  log::warning("openUrl: " + error);
  return false;
}

}  // namespace

// The result tells whether the address was taken, not whether a page appeared: Record mode returns
// true with nothing opened, and Launch mode returns what the launcher reports.
bool Device::openUrl(std::string_view url) {
  if (std::string why = UrlPolicy::refusal(url); !why.empty()) {
    log::warning("openUrl: refused '" + UrlPolicy::printable(url) + "': " + why);
    return false;
  }
  DeviceState& s = state();
  OpenUrlMode mode;
  UrlLauncher launcher;
  {
    // Mode and launcher are copied in one go, so a change from another thread cannot split this
    // call. The launcher then runs unlocked; one that called back into Device would otherwise
    // block on the mutex its own thread holds.
    std::lock_guard lock(s.mutex);
    mode = s.mode;
    // Recorded before the launch, so an address stays in the list even when the opener fails to
    // start.
    if (mode != OpenUrlMode::Refuse) s.opened.emplace_back(url);
    launcher = s.launcher;
  }
  switch (mode) {
    case OpenUrlMode::Refuse:
      log::info("openUrl: refused '" + UrlPolicy::printable(url) + "': opening addresses is turned off");
      return false;
    case OpenUrlMode::Record:
      log::info("openUrl: recorded '" + UrlPolicy::printable(url) + "'");
      return true;
    case OpenUrlMode::Launch: {
      // One argument, never a shell: the address cannot be read as a command or an option
      // (it starts with a letter of its scheme, never with '-').
      std::vector<std::string> argv{kOpener, std::string(url)};
      bool started = launcher ? launcher(argv) : launchWithSpawn(argv);
      log::info("openUrl: " + std::string(started ? "opened '" : "could not open '") + UrlPolicy::printable(url) + "'");
      return started;
    }
  }
  return false;
}

void Device::setOpenUrlMode(OpenUrlMode mode) {
  std::lock_guard lock(state().mutex);
  state().mode = mode;
}

OpenUrlMode Device::openUrlMode() {
  std::lock_guard lock(state().mutex);
  return state().mode;
}

std::vector<std::string> Device::openedUrls() {
  std::lock_guard lock(state().mutex);
  return state().opened;
}

void Device::clearOpenedUrls() {
  std::lock_guard lock(state().mutex);
  state().opened.clear();
}

void Device::setLauncher(UrlLauncher launcher) {
  std::lock_guard lock(state().mutex);
  state().launcher = std::move(launcher);
}

std::string_view Device::packageId() { return FP_PACKAGE_ID; }

NetworkReachability Device::reachability() {
  std::optional<bool> online;
  {
    std::lock_guard lock(state().mutex);
    online = state().online;
  }
  // The test is on the optional, not on its value: a forced false must give NotReachable instead
  // of falling through to the real interfaces.
  bool up = online ? *online : NetworkInterfaces::anyUsable();
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Device::setReachabilityOverride(std::optional<bool> online) {
  std::lock_guard lock(state().mutex);
  state().online = online;
}

std::optional<bool> Device::reachabilityOverride() {
  std::lock_guard lock(state().mutex);
  return state().online;
}

int Device::screenSleepTimeout() {
  std::lock_guard lock(state().mutex);
  return state().sleepTimeout;
}

void Device::setScreenSleepTimeout(int seconds) {
  // -3 and below are refused and the old value stays; -2, -1, 0 and positive seconds are stored.
  if (seconds < SystemSetting) {
    log::warning("screenSleepTimeout: " + std::to_string(seconds) +
                 " is not a timeout; use seconds, Device::NeverSleep or Device::SystemSetting");
    return;
  }
  std::lock_guard lock(state().mutex);
  state().sleepTimeout = seconds;
}

void Device::reset() {
  std::lock_guard lock(state().mutex);
  DeviceState& s = state();
  // The fields are set one by one because the state holds the locked mutex, which cannot be
  // assigned.
  s.mode = OpenUrlMode::Record;
  s.opened.clear();
  s.launcher = nullptr;
  s.online.reset();
  s.sleepTimeout = SystemSetting;
}

}  // namespace fp
