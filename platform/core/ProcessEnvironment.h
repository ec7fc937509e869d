#pragma once
// Environment variables the game sets for the libraries inside its own process, never for the
// programs it starts (a browser opened for a link gets the player's environment as it was).
//
//   fp::ProcessEnvironment::setForOwnLibraries("XCOMPOSEFILE", "/dev/null");  // before any thread
//   posix_spawnp(..., fp::ProcessEnvironment::forChildren().data());
#include <string>
#include <vector>

namespace fp {

struct ProcessEnvironment {
  /// Sets name to value for this process unless the player's environment has name already (theirs
  /// wins); true when it set it. Call it before the process starts other threads: the C library
  /// does not guard getenv against setenv.
  static bool setForOwnLibraries(const std::string& name, const std::string& value);
  /// The environment to start a program with: this process's, without the variables
  /// setForOwnLibraries set. Null-terminated, as posix_spawn takes it; the strings stay this
  /// process's own (valid while no variable is set).
  [[nodiscard]] static std::vector<char*> forChildren();
};

}  // namespace fp
