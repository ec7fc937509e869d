#pragma once
// A sprite placed in the world: centred on the object, size in world units.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Drawable.h"
#include "platform/render/SpriteAsset.h"

namespace fp {

class SpriteRenderer : public Component, public Drawable {
 public:
  /// Sprite pixels per world unit used when size is left at zero.
  static constexpr float kPixelsPerUnit = 100;

  std::shared_ptr<Sprite> sprite;  ///< The art; nothing is drawn without one.
  Color color{};                   ///< Tint multiplied into the art.
  Vec2 size{};                     ///< World size; zero = native size / kPixelsPerUnit.
  int sortingOrder = 0;            ///< Higher draws later.
  bool flipX = false;              ///< Mirrors horizontally.

  /// The size drawn, in local units.
  [[nodiscard]] Vec2 drawnSize() const;
  [[nodiscard]] DrawOrder drawOrder() const override { return {false, sortingOrder}; }
  void draw(Renderer& renderer, const Affine2D& worldToPixels) override;

  template <class F>
  static void describe(F& f) {
    f.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("size", &SpriteRenderer::size)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("flipX", &SpriteRenderer::flipX);
  }
};

}  // namespace fp
