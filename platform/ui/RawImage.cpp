/*
 * Stretches a texture over the object's rect in the drawn colour; without a rect transform, a
 * texture or any alpha it draws nothing.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace fp {

void RawImage::draw(Renderer& renderer, const Affine2D& worldToPixels) {
  const RectTransform* rt = rectTransform();
  const Color c = drawnColor();
  if (!rt || !texture || c.a <= 0) return;
  const Rect r = rt->rect();
  renderer.drawTexture(*texture, toPixels(worldToPixels) * Affine2D::translation(r.min()), r.size(), {0, 0}, c);
}

}  // namespace fp
