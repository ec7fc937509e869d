/*
 * Draws a string in the default font, with the font size and the box both converted to pixels
 * first.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace fp {

namespace {
TextAlign toAlign(TextAnchor a) {
  const int i = int(a);
  static constexpr HAlign h[3] = {HAlign::Left, HAlign::Centre, HAlign::Right};
  static constexpr VAlign v[3] = {VAlign::Top, VAlign::Middle, VAlign::Bottom};
  // The anchors run row by row, three to a row: LowerCenter is 7, so 7 % 3 = 1 picks Centre and 7
  // / 3 = 2 picks Bottom.
  return {h[i % 3], v[i / 3]};
}
}  // namespace

void Text::draw(Renderer& renderer, const Affine2D& worldToPixels) {
  const RectTransform* rt = rectTransform();
  const Color c = drawnColor();
  if (!rt || text.empty() || c.a <= 0) return;
  // A measured frame keeps nothing of text: its font, and the text library, wait for a drawn one.
  if (renderer.measuringOnly()) return;
  auto font = Font::defaultFont(bold);
  if (!font) return;
  const Affine2D m = toPixels(worldToPixels);
  const int sizePx = int(std::lround(float(fontSize) * m.scaleY()));
  if (sizePx <= 0) return;
  const Rect r = rt->rect();
  const Vec2 p0 = m.apply(r.min()), p1 = m.apply(r.max());
  // The transform may flip an axis, so the corners are sorted again to keep width and height
  // positive.
  const PixelRect box{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
  renderer.drawText(*font, sizePx, text, box, toAlign(alignment), c);
}

}  // namespace fp
