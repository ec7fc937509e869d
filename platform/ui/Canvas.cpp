/*
 * Fits the canvas's root transform and rect to the screen, so that one canvas unit covers
 * scaleFactor() screen pixels. Both screen modes are laid out by refresh(), which awake() and
 * fitTo() end with, while a world-space canvas stays where it was put. A camera canvas that finds
 * no camera is treated as an overlay and laid out in pixels.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace fp {

void Canvas::awake() {
  if (!object().getComponent<RectTransform>()) object().addComponent<RectTransform>();
  refresh();
}

Camera* Canvas::renderCamera() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* c = worldCamera.get()) return c;
  return Camera::main();
}

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1;
  if (fitScale_ > 0) return fitScale_;
  const auto* scaler = object().getComponent<CanvasScaler>();
  return scaler ? scaler->scaleFactor(Camera::screenPixels()) : 1.0f;
}

bool Canvas::isOverlay() const {
  return renderMode == RenderMode::ScreenSpaceOverlay ||
         (renderMode == RenderMode::ScreenSpaceCamera && renderCamera() == nullptr);
}

Vec3 Canvas::screenToCanvasWorld(Vec2 px) const {
  if (Camera* c = isOverlay() ? nullptr : renderCamera()) return c->screenToWorldPoint({px.x, px.y, 0});
  return {px.x, px.y, 0};
}

namespace {
void place(Transform& t, Vec3 position, float scale) {
  // Each value is written only when it differs, so refreshing an unchanged layout leaves the
  // transform untouched.
  if (t.position() != position) t.setPosition(position);
  const Vec3 s{scale, scale, 1};
  if (t.localScale() != s) t.setLocalScale(s);
  if (t.localRotation() != 0) t.setLocalRotation(0);
}
}  // namespace

void Canvas::refresh() {
  if (renderMode == RenderMode::WorldSpace) return;
  auto* rt = object().getComponent<RectTransform>();
  const Vec2 screen = Camera::screenPixels();
  const float sf = scaleFactor();
  if (rt) {
    // A 1080 x 1920 screen at a factor of 2 gives a canvas of 540 x 960 units.
    const Vec2 size = screen / sf;
    if (rt->sizeDelta() != size || rt->pivot() != Vec2{0.5f, 0.5f}) {
      rt->setPivot({0.5f, 0.5f});
      rt->setSizeDelta(size);
    }
  }
  if (Camera* cam = isOverlay() ? nullptr : renderCamera()) {
    Vec3 c = cam->transform().position();
    if (fitScale_ > 0) {
      const Vec3 o = cam->screenToWorldPoint({fitOrigin_.x, fitOrigin_.y, 0});
      // The fit moves x and y only; z stays the camera's, as planeDistance is added to it below.
      c = {o.x, o.y, c.z};
    }
    // Pixels per canvas unit over pixels per world unit gives world units per canvas unit: 2 / 100
    // = 0.02.
    place(transform(), {c.x, c.y, c.z + planeDistance}, sf / cam->pixelsPerUnit());
  } else {
    place(transform(), {screen.x / 2, screen.y / 2, 0}, sf);
  }
}

void Canvas::fitTo(float pixelsPerUnit, Vec2 originPixel) {
  fitScale_ = pixelsPerUnit > 0 ? pixelsPerUnit : 0;
  fitOrigin_ = originPixel;
  refresh();
}

}  // namespace fp
