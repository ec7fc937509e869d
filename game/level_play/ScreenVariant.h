#pragma once
// The screen variants the game draws differently, decided in one place.
#include "platform/input/Screen.h"

namespace game {

/// Phones taller than 2300 px: walkers are drawn larger.
[[nodiscard]] constexpr bool isTallScreen(int height) { return height > 2300; }
/// Tablets (more than 2000 px high and 1500 wide): the hint lines, routes and canvas fit of that shape.
[[nodiscard]] constexpr bool isTallAndWideScreen(int width, int height) { return height > 2000 && width > 1500; }

/// The same rules for the current screen.
[[nodiscard]] inline bool isTallScreen() { return isTallScreen(fp::Screen::height()); }
[[nodiscard]] inline bool isTallAndWideScreen() { return isTallAndWideScreen(fp::Screen::width(), fp::Screen::height()); }

}  // namespace game
