#pragma once
// Makes the tween library's components loadable from scene files.

namespace fp {

/// Registers TweenAnimation, Animator and ParticleSystem with the ComponentRegistry (idempotent).
void registerTweenComponents();

}  // namespace fp
