/*
 * Picks the main camera from a list that enabling and disabling maintain, and converts between
 * world units and screen pixels. Conversions measure from the camera's position, which maps to
 * mid-screen, and scale by pixelsPerUnit. The screen size is shared, so setScreenPixels changes
 * every camera's mapping at once.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"

namespace fp {

namespace {
Vec2 g_screen{1080, 1920};
}

namespace {
// Enabled cameras in the order they were enabled: main() is asked for on every pointer event
// and every drawn frame, so it must not walk the whole scene.
std::vector<Camera*>& enabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::onEnable() { enabledCameras().push_back(this); }
void Camera::onDisable() { std::erase(enabledCameras(), this); }

Camera* Camera::main() {
  if (!Engine::hasCurrent()) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : enabledCameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->object().compareTag("MainCamera")) return c;
    // Only a fallback: the loop goes on, since a tagged camera enabled later still wins.
    if (!first) first = c;
  }
  return first;
}

void Camera::setScreenPixels(int width, int height) { g_screen = {float(width), float(height)}; }
Vec2 Camera::screenPixels() { return g_screen; }

float Camera::pixelsPerUnit() const {
  // A size of zero or less gives 1 instead of dividing by zero; the defaults give 1920 / 10 = 192.
  return orthographicSize > 0 ? g_screen.y / (2 * orthographicSize) : 1.0f;
}

float Camera::viewWidth() const { return 2 * orthographicSize * g_screen.x / g_screen.y; }

Vec3 Camera::screenToWorldPoint(Vec3 px) const {
  const Vec3 c = transform().position();
  const float ppu = pixelsPerUnit();
  return {c.x + (px.x - g_screen.x / 2) / ppu, c.y + (px.y - g_screen.y / 2) / ppu, c.z};
}

Ray Camera::screenPointToRay(Vec3 px) const { return {screenToWorldPoint(px), {0, 0, 1}}; }

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
  const Vec3 c = transform().position();
  const float ppu = pixelsPerUnit();
  return {(w.x - c.x) * ppu + g_screen.x / 2, (w.y - c.y) * ppu + g_screen.y / 2, w.z - c.z};
}

Affine2D Camera::worldToPixels() const {
  const Vec3 c = transform().position();
  const float ppu = pixelsPerUnit();
  // With c.x = 2, ppu = 192 and width 1080, tx is 540 - 384 = 156, so world x 2 lands on 540.
  return {ppu, 0, 0, ppu, g_screen.x / 2 - c.x * ppu, g_screen.y / 2 - c.y * ppu};
}

}  // namespace fp
