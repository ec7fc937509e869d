#pragma once
// The root of a UI tree. It drives its own object's transform so that canvas units land on the
// screen: overlay canvases map to screen pixels; camera canvases sit at the camera centre with a
// uniform scale of world units per canvas unit (2 * orthographicSize / screen height * scale factor),
// so children keep canvas-unit local values and world-unit world positions.
#include "platform/core/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

namespace fp {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
template <>
struct EnumNames<RenderMode> {
  static constexpr std::array<const char*, 3> names{"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};
};

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  ///< How canvas units reach the screen.
  Handle<Camera> worldCamera;  ///< Camera of a ScreenSpaceCamera canvas; empty = the main camera.
  float planeDistance = 100;   ///< Distance in front of the camera (z) of a camera canvas.
  int sortingOrder = 0;        ///< Higher canvases draw later and take the pointer first.

  void setWorldCamera(Camera* c) { worldCamera = c; }  ///< Sets the camera of a camera canvas.
  /// The camera it renders through: worldCamera, else the main camera (null for overlay canvases).
  [[nodiscard]] Camera* renderCamera() const;
  /// Screen pixels per canvas unit (the scaler's factor, 1 without a scaler).
  [[nodiscard]] float scaleFactor() const;
  /// True when this canvas draws over everything in screen pixels (overlay, or a camera canvas without a camera).
  [[nodiscard]] bool isOverlay() const;
  /// Screen pixel to the canvas's world space (pixels themselves for overlay canvases).
  [[nodiscard]] Vec3 screenToCanvasWorld(Vec2 px) const;
  /// Sets the root transform and size from the screen, camera and scaler (not for WorldSpace).
  void refresh();
  /// Lays a camera canvas out at a fixed scale (screen pixels per canvas unit) with its origin on a
  /// screen pixel, in place of the scaler and the screen's centre; a scale of 0 or less undoes it.
  void fitTo(float pixelsPerUnit, Vec2 originPixel);
  /// True while fitTo holds the layout.
  [[nodiscard]] bool fitted() const { return fitScale_ > 0; }

  void awake() override;
  void onEnable() override { refresh(); }
  void start() override { refresh(); }

  template <class F>
  static void describe(F& f) {
    f.field("renderMode", &Canvas::renderMode)
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingOrder", &Canvas::sortingOrder);
  }

 private:
  float fitScale_ = 0;
  Vec2 fitOrigin_{};
};

}  // namespace fp
