#pragma once
// Starts programs with posix_spawn: argv goes straight to exec, never through a shell, so no
// byte of an argument is ever interpreted.
#include <string>
#include <sys/types.h>
#include <vector>

namespace fp {

/// Program starting for the device layer.
class ProcessLauncher {
 public:
  /// Starts argv[0] (looked up on PATH) with stdin from /dev/null; the pid, or -1 and error.
  [[nodiscard]] static pid_t spawn(const std::vector<std::string>& argv, std::string& error);
  /// Starts argv[0] and lets a background thread reap it; false and error if it did not start.
  static bool spawnDetached(const std::vector<std::string>& argv, std::string& error);
  /// Waits for a spawned child; its exit status, or -1 if it did not exit normally.
  static int wait(pid_t pid);
};

}  // namespace fp
