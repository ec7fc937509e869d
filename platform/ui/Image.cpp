/*
 * Draws a sprite, or a plain rectangle when there is none, into the rect of its RectTransform,
 * optionally fitted to the art's shape and cut to a fill fraction. The draw step reads the rect,
 * colour and fill fields afresh, so a changed field needs no further call. Sizing to the art goes
 * through the RectTransform, which lays itself out again.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace fp {

void Image::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

void Image::setNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  const Vec2 n = sprite->nativeSize();
  rt->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, n.x);
  rt->setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, n.y);
}

namespace {
FillMethod toFillMethod(ImageFillMethod m) {
  switch (m) {
    case ImageFillMethod::Horizontal: return FillMethod::Horizontal;
    case ImageFillMethod::Vertical: return FillMethod::Vertical;
    case ImageFillMethod::Radial90: return FillMethod::Radial90;
    case ImageFillMethod::Radial180: return FillMethod::Radial180;
    case ImageFillMethod::Radial360: return FillMethod::Radial360;
  }
  return FillMethod::None;
}
}  // namespace

void Image::draw(Renderer& renderer, const Affine2D& worldToPixels) {
  const RectTransform* rt = rectTransform();
  const Color c = drawnColor();
  if (!rt || c.a <= 0) return;
  Rect r = rt->rect();
  if (preserveAspect && sprite && sprite->nativeSize().x > 0 && sprite->nativeSize().y > 0) {
    // Fit inside the rect, centred, keeping the art's shape.
    const Vec2 n = sprite->nativeSize();
    // The smaller ratio keeps both sides inside the rect: 200 x 100 art in a 100 x 100 rect gives
    // s = 0.5 and a 100 x 50 picture.
    const float s = std::min(r.width / n.x, r.height / n.y);
    const Vec2 fitted = n * s;
    const Vec2 centre = r.center();
    r = {centre.x - fitted.x / 2, centre.y - fitted.y / 2, fitted.x, fitted.y};
  }
  FillSpec fill;
  if (type == ImageType::Filled) fill = {toFillMethod(fillMethod), fillAmount_, fillOrigin, fillClockwise};
  // Local (0, 0) is the pivot, so the shift to r.min() starts the drawing at the rect's corner.
  const Affine2D m = toPixels(worldToPixels) * Affine2D::translation(r.min());
  if (sprite) renderer.drawSprite(*sprite, m, r.size(), {0, 0}, c, fill);
  else renderer.drawRect(m, r.size(), {0, 0}, c, fill);
}

}  // namespace fp
