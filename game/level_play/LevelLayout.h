#pragma once
// Where a level sits on the screen. Levels are authored on a board of canvas units (1080 wide,
// centre 0,0); the board is fitted, by whichever of its sides limits it, into the part of the
// safe area between the top bar and the bottom banners, and centred there. The fit is worked out
// once, as the level is placed, so nothing moves under a walker while it walks.
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace fp {
class Canvas;
class SceneObject;
}  // namespace fp

namespace game {

/// Screen pixels per canvas unit, and the pixel the canvas origin (0, 0) lands on.
struct LevelFit {
  float scale = 1;
  fp::Vec2 origin{};
};

/// The board every level is authored on, in canvas units: walkers, houses, walls and the diamond
/// counter all lie inside it (walls and roads may run past its sides, off the screen's edges).
inline constexpr fp::Rect kLevelBoard{-540, -600, 1080, 1300};

/// The largest scale at which `board` (canvas units) fits into `area` (pixels), centred in it.
[[nodiscard]] LevelFit fitBoard(const fp::Rect& board, const fp::Rect& area);

/// The pixels a level may use: the safe area below `barBottom` and above `bannerTop` (each
/// ignored when it lies outside the safe area).
[[nodiscard]] fp::Rect playArea(const fp::Rect& safe, float barBottom, float bannerTop);

/// The screen rectangle (pixels) of an object's rect transform, drawn through `canvas`'s camera
/// (pixels themselves for overlay canvases). Empty when the object has no rect transform.
[[nodiscard]] fp::Rect screenRect(const fp::SceneObject& o, const fp::Canvas& canvas);

/// The pixels a level may use in the current scene: the screen's safe area, below the bottom edge
/// of `topBar` (if given) and above the slots of the small banners the ad manager places at the bottom.
[[nodiscard]] fp::Rect currentPlayArea(const fp::SceneObject* topBar);

/// Fits a placed level's canvas into the current play area.
void fitLevel(fp::Canvas& levelCanvas, const fp::SceneObject* topBar, const fp::Rect& board = kLevelBoard);

}  // namespace game
