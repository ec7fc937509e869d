#pragma once
// An authored burst of particles (sparkles, dust), simulated on scaled time. The renderer
// draws particles() with the sprite it loads into spriteSlot; this library never draws.
//
//   {"type": "ParticleSystem", "count": 12, "lifetime": 0.6, "speed": 3, "spread": 360,
//    "gravity": 4, "sprite": "Slicing/Fx/Sparkle", "startColor": "#ffffff", "endColor": "#ffffff00",
//    "startSize": 0.3, "endSize": 0.05, "playOnAwake": true}
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fp {

/// One live particle, in world units.
struct Particle {
  Vec2 position;
  float size = 0;
  Color color;
  float rotation = 0;  ///< Degrees.
};

class ParticleSystem : public Component {
 public:
  int count = 10;                  ///< Particles per burst.
  float lifetime = 0.5f;           ///< Seconds each lives.
  float speed = 2;                 ///< Start speed, world units per second.
  float speedJitter = 0;           ///< Each start speed is speed times 1 ± up to this fraction (0: all alike).
  float spread = 360;              ///< Degrees around straight up that start directions fill.
  float gravity = 0;               ///< Downward acceleration, world units per second squared.
  std::string sprite;              ///< Sprite resource path.
  std::shared_ptr<void> spriteSlot;  ///< Filled by the renderer with the loaded sprite.
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float startSize = 0.2f;
  float endSize = 0.0f;
  bool playOnAwake = false;

  template <class F>
  static void describe(F& f) {
    f.field("count", &ParticleSystem::count)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("speedJitter", &ParticleSystem::speedJitter)
        .field("spread", &ParticleSystem::spread)
        .field("gravity", &ParticleSystem::gravity)
        .field("sprite", &ParticleSystem::sprite)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("playOnAwake", &ParticleSystem::playOnAwake);
  }

  /// Emits a burst of `count` at the object's world position (adding to any still alive).
  void play();
  /// Removes every particle.
  void stop();
  /// True while any particle lives.
  [[nodiscard]] bool isPlaying() const { return !particles_.empty(); }
  /// The live particles, for drawing.
  [[nodiscard]] std::span<const Particle> particles() const { return particles_; }

 private:
  struct Motion {
    Vec2 velocity;
    float age = 0;
  };
  void awake() override;
  void update() override;

  std::vector<Particle> particles_;
  std::vector<Motion> motion_;
};

}  // namespace fp
