#pragma once
// Draws the particles of the ParticleSystem on the same object, each as its sprite (or a soft
// square without one) at its world position, size (world units), colour and rotation.
#include "platform/core/Component.h"
#include "platform/render/Drawable.h"
#include "platform/render/Sprite.h"

namespace fp {

class ParticleSystem;

class ParticleRenderer : public Component, public Drawable {
 public:
  int sortingOrder = 20;  ///< Above the level's canvas by default: bursts are effects.

  [[nodiscard]] DrawOrder drawOrder() const override { return {false, sortingOrder}; }
  void draw(Renderer& renderer, const Affine2D& worldToPixels) override;

  template <class F>
  static void describe(F& f) {
    f.field("sortingOrder", &ParticleRenderer::sortingOrder);
  }

 private:
  std::shared_ptr<Sprite> sprite_;
  std::string loadedPath_;
};

}  // namespace fp
