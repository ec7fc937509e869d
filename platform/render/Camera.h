#pragma once
// An orthographic camera: its position is the centre of the view, orthographicSize is half the
// view's height in world units. Screen pixels have the origin at the bottom left, y up.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Affine2D.h"

namespace fp {

/// A half-line in world space: every point origin + direction * t for t >= 0.
struct Ray {
  Vec3 origin;     ///< Where the ray starts.
  Vec3 direction;  ///< Unit length.
};

class Camera : public Component {
 public:
  float orthographicSize = 5;                ///< Half the visible height in world units.
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  ///< Clear colour of the frame when this is the main camera.
  float depth = 0;                           ///< Kept for ordering between cameras.

  /// The first active camera tagged "MainCamera", else the first active camera; null if none.
  [[nodiscard]] static Camera* main();
  /// The screen size in pixels cameras map to (set by Screen::setProfile; default 1080 x 1920).
  static void setScreenPixels(int width, int height);
  [[nodiscard]] static Vec2 screenPixels();

  /// Screen pixel (z ignored) to world point on the camera's plane (z = camera z).
  [[nodiscard]] Vec3 screenToWorldPoint(Vec3 px) const;
  /// The ray from the camera through a screen pixel (z ignored): it starts on the camera's plane
  /// and looks into the scene (+z), the way the camera sees.
  [[nodiscard]] Ray screenPointToRay(Vec3 px) const;
  /// World point to screen pixel; z is the distance in front of the camera.
  [[nodiscard]] Vec3 worldToScreenPoint(Vec3 w) const;
  /// Pixels per world unit.
  [[nodiscard]] float pixelsPerUnit() const;
  /// Map from world units to logical pixels.
  [[nodiscard]] Affine2D worldToPixels() const;
  /// Visible width in world units (height times the screen's aspect).
  [[nodiscard]] float viewWidth() const;

  void onEnable() override;
  void onDisable() override;

  template <class F>
  static void describe(F& f) {
    f.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth);
  }
};

}  // namespace fp
