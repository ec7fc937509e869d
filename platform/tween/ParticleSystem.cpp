/*
 * Simulates bursts of particles on the CPU. play appends a burst, update ages, moves and recolours
 * it and drops what has expired, and stop empties everything. What is drawn and what only the
 * simulation needs sit in two vectors matched by index, so both must grow, shrink and reorder
 * together.
 */
#include "platform/tween/ParticleSystem.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace fp {
namespace {
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

void ParticleSystem::awake() {
  // Room for one burst up front: a burst during play allocates nothing.
  particles_.reserve(size_t(count > 0 ? count : 0));
  motion_.reserve(size_t(count > 0 ? count : 0));
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  Random& rng = engine().random();
  const Vec2 origin = object().transform().position().xy();
  const int n = count < 0 ? 0 : count;
  if (particles_.capacity() < particles_.size() + n) {
    particles_.reserve(particles_.size() + n);
    motion_.reserve(motion_.size() + n);
  }
  for (int i = 0; i < n; ++i) {
    // 90 degrees is straight up, and the stored rotation is measured from there: a particle flying
    // straight up has rotation 0.
    float angle = 90 + rng.range(-spread / 2, spread / 2);
    Vec2 dir{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)};
    particles_.push_back({origin, startSize, startColor, angle - 90});
    // With speed 2 and speedJitter 0.25, speeds run from 1.5 to 2.5.
    const float s = speedJitter > 0 ? speed * (1 + rng.range(-speedJitter, speedJitter)) : speed;
    motion_.push_back({dir * s, 0});
  }
}

void ParticleSystem::stop() {
  particles_.clear();
  motion_.clear();
}

void ParticleSystem::update() {
  const float dt = engine().time().deltaTime;
  // Survivors move down to slot kept, which never passes i, so no unread particle is overwritten
  // and their order stays.
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Motion m = motion_[i];
    Particle p = particles_[i];
    m.age += dt;
    if (m.age + kTimeEpsilon >= lifetime) continue;  // dies on the frame its lifetime is reached
    m.velocity.y -= gravity * dt;
    p.position += m.velocity * dt;
    float t = lifetime > 0 ? m.age / lifetime : 1;
    p.size = lerp(startSize, endSize, t);
    p.color = Color::lerp(startColor, endColor, t);
    particles_[kept] = p;
    motion_[kept] = m;
    ++kept;
  }
  particles_.resize(kept);
  motion_.resize(kept);
}

}  // namespace fp
