#pragma once
// A raster texture (a download, a generated picture) stretched over its rect.
#include <memory>

#include "platform/render/SpriteAsset.h"
#include "platform/ui/Graphic.h"

namespace fp {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;  ///< The pixels; nothing is drawn without them.

  void setTexture(std::shared_ptr<Texture> t) { texture = std::move(t); }  ///< Replaces the pixels.
  void draw(Renderer& renderer, const Affine2D& worldToPixels) override;

  template <class F>
  static void describe(F& f) {
    Graphic::describe(f);
    f.field("texture", &RawImage::texture);
  }
};

}  // namespace fp
