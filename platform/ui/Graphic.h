#pragma once
// Base of everything drawn on a canvas (images, raw images, texts): colour, a tint set by
// controls such as buttons, and whether it takes the pointer.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/render/Drawable.h"
#include "platform/tween/Fadeable.h"

namespace fp {

class Canvas;
class RectTransform;

class Graphic : public Component, public Drawable, public Fadeable {
 public:
  Color color{};             ///< Base colour (multiplied into the art).
  bool raycastTarget = true; ///< False: the pointer passes through.

  void setColor(Color c) { color = c; }  ///< Sets the base colour.
  /// Extra multiplier owned by controls (a disabled button greys its image).
  void setTint(Color t) { tint_ = t; }
  [[nodiscard]] Color tint() const { return tint_; }
  /// color * tint: what is drawn.
  [[nodiscard]] Color drawnColor() const;
  /// Sets the alpha of the base colour (fades).
  void setAlpha(float a) override { color.a = a; }
  [[nodiscard]] float alpha() const override { return color.a; }

  /// The canvas this graphic belongs to (nearest in the parents), or null.
  [[nodiscard]] Canvas* canvas() const;
  /// The rect transform of this object, or null.
  [[nodiscard]] RectTransform* rectTransform() const;
  /// True when the world point (in the canvas's world space) lies in this graphic's rect.
  [[nodiscard]] bool containsWorldPoint(Vec3 world) const;

  [[nodiscard]] DrawOrder drawOrder() const override;

  template <class F>
  static void describe(F& f) {
    f.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
  }

 protected:
  /// Local-to-pixels map of this object.
  [[nodiscard]] Affine2D toPixels(const Affine2D& worldToPixels) const;

 private:
  Color tint_{};
  // The canvas found at tree epoch canvasAt_: every frame draws and hit-tests ask.
  mutable Canvas* canvas_ = nullptr;
  mutable uint64_t canvasAt_ = UINT64_MAX;
};

}  // namespace fp
