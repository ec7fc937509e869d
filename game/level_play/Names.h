#pragma once
// The object-name tests the game makes: a name "contains" a fragment anywhere in it.
#include <string>
#include <string_view>

namespace game {

[[nodiscard]] inline bool nameContains(const std::string& name, std::string_view fragment) {
  return name.find(fragment) != std::string::npos;
}

/// Obstacle walkers and thieves (by their drawer's or their own name) walk fixed routes at scale 0.9.
[[nodiscard]] inline bool isRouteWalkerName(const std::string& name) {
  return nameContains(name, "Obstacles") || nameContains(name, "Thief");
}

}  // namespace game
