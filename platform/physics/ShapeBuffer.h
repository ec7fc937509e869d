#pragma once
// Room for the shape a collider builds before it becomes (or refits) a fixture. Private.
#include <box2d/box2d.h>

namespace fp {

struct ShapeBuffer {
  b2PolygonShape polygon;
  b2CircleShape circle;
  bool isCircle = false;
  [[nodiscard]] const b2Shape& shape() const {
    return isCircle ? static_cast<const b2Shape&>(circle) : static_cast<const b2Shape&>(polygon);
  }
};

/// Packs a collider's handle into Box2D user data (index and generation), never a raw pointer.
[[nodiscard]] inline uintptr_t packId(uint32_t index, uint32_t generation) {
  return (uintptr_t(index) << 32) | generation;
}

}  // namespace fp
