/*
 * Draws a sprite centred on its object by chaining the object's world transform into the pixel
 * transform.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace fp {

Vec2 SpriteRenderer::drawnSize() const {
  // One nonzero component is enough to take size as given. At zero size a 200x100 sprite is drawn
  // 2x1 units.
  if (size.x != 0 || size.y != 0 || !sprite) return size;
  return sprite->nativeSize() / kPixelsPerUnit;
}

void SpriteRenderer::draw(Renderer& renderer, const Affine2D& worldToPixels) {
  if (!sprite) return;
  Affine2D m = worldToPixels * toAffine2D(transform().world());
  // Multiplied on the right, so the mirror acts first, in local space, and the object flips about
  // its own centre.
  if (flipX) m = m * Affine2D::scaling({-1, 1});
  renderer.drawSprite(*sprite, m, drawnSize(), {0.5f, 0.5f}, color);
}

}  // namespace fp
