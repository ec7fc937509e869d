/*
 * Draws each particle of the ParticleSystem on the same object as a square centred on its
 * position, loading the sprite again only when the system's path changes.
 */
#include "platform/ui/ParticleRenderer.h"

#include "platform/core/AssetLoader.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAsset.h"
#include "platform/tween/ParticleSystem.h"

namespace fp {

void ParticleRenderer::draw(Renderer& renderer, const Affine2D& worldToPixels) {
  auto* ps = object().getComponent<ParticleSystem>();
  if (!ps || ps->particles().empty()) return;
  if (loadedPath_ != ps->sprite) {
    // The path is recorded before the load, so one that yields null is not tried again on every
    // draw.
    loadedPath_ = ps->sprite;
    sprite_ = ps->sprite.empty() ? nullptr : loadAsset<Sprite>(engine().resources(), ps->sprite);
    ps->spriteSlot = sprite_;
  }
  for (const Particle& p : ps->particles()) {
    const Affine2D m = worldToPixels * Affine2D::trs(p.position, p.rotation * kDegToRad, {1, 1});
    if (sprite_)
      renderer.drawSprite(*sprite_, m, {p.size, p.size}, {0.5f, 0.5f}, p.color);
    else
      renderer.drawRect(m, {p.size, p.size}, {0.5f, 0.5f}, p.color);
  }
}

}  // namespace fp
