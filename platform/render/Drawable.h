#pragma once
// What the render system draws: any component that also implements Drawable. The system
// sorts drawables by layer (overlay last), then sorting order, then hierarchy order.
#include "platform/core/Transform.h"
#include "platform/render/Affine2D.h"

namespace fp {

class Renderer;

/// Where a drawable goes in the frame's order.
struct DrawOrder {
  bool overlay = false;  ///< Drawn after everything else, in screen pixels (overlay canvases).
  int sortingOrder = 0;  ///< Higher draws later (on top).
};

/// Interface of components the render system draws.
class Drawable {
 public:
  virtual ~Drawable() = default;
  /// Layer and sorting order of this drawable this frame.
  [[nodiscard]] virtual DrawOrder drawOrder() const = 0;
  /// Draws; worldToPixels maps world units to logical pixels (identity for overlay drawables).
  virtual void draw(Renderer& renderer, const Affine2D& worldToPixels) = 0;
};

/// The core transform's local-to-world map as a render map (z dropped).
[[nodiscard]] inline Affine2D toAffine2D(const Affine& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

}  // namespace fp
