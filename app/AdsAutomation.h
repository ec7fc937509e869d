#pragma once
// The automation runner's advertising commands: what is loaded and on screen, closing and
// watching full-screen ads, the app going to the background and back, the consent form, and the
// analytics events since the last call (docs/automation.md).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

/// Runs cmd if it is an advertising command (filling out, "error" on failure) and returns true;
/// false for any other command. advance(n) runs n frames.
bool runAdsCommand(const nlohmann::json& cmd, const std::string& name, nlohmann::json& out,
                   const std::function<void(long long)>& advance);

}  // namespace app
