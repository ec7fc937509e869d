#pragma once
// Placement of a scene object: local position, rotation (degrees about z) and scale, with the
// world values derived through the parent chain and cached until something above changes.
#include <cstdint>

#include "platform/core/Math.h"

namespace fp {

class SceneObject;

/// A 2D affine map with z carried alongside: world = M * local.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a*x + c*y + tx, y' = b*x + d*y + ty
  float tz = 0, sz = 1;
  [[nodiscard]] Vec3 apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
  [[nodiscard]] Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  [[nodiscard]] Affine operator*(const Affine& o) const;
  [[nodiscard]] Affine inverse() const;
};

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}  ///< Every object has one, made with it.

  [[nodiscard]] Vec3 localPosition() const { return localPosition_; }  ///< Position in the parent's units.
  void setLocalPosition(Vec3 p) { localPosition_ = p; markDirty(); }  ///< Moves it within its parent.
  [[nodiscard]] float localRotation() const { return localRotation_; }  ///< Degrees about z.
  void setLocalRotation(float degrees);                                ///< Turns it within its parent.
  [[nodiscard]] Vec3 localScale() const { return localScale_; }        ///< Scale relative to the parent.
  void setLocalScale(Vec3 s) { localScale_ = s; markDirty(); }        ///< Rescales it within its parent.

  [[nodiscard]] Vec3 position() const { return world().apply({0, 0, 0}); }  ///< World position.
  void setPosition(Vec3 world);           ///< Moves it to a world position (its local one follows).
  [[nodiscard]] float rotation() const;  ///< World rotation in degrees about z.
  void setRotation(float degrees);        ///< Turns it to a world rotation.
  [[nodiscard]] Vec3 lossyScale() const;  ///< World scale, ignoring skew; signs kept.

  [[nodiscard]] Vec3 transformPoint(Vec3 local) const { return world().apply(local); }  ///< Local point to world.
  /// World point to this object's local units.
  [[nodiscard]] Vec3 inverseTransformPoint(Vec3 worldPoint) const { return world().inverse().apply(worldPoint); }
  [[nodiscard]] const Affine& world() const;  ///< Local-to-world map.
  [[nodiscard]] Affine local() const;          ///< Local-to-parent map.

  /// Counts every change of any transform in the process; physics uses it to skip unchanged frames.
  [[nodiscard]] static uint64_t changeEpoch() { return epoch_; }

  /// Called when the parent changes; invalidates this subtree's cached world maps. Inline, as
  /// tweens and physics call it for every object they move each frame.
  void markDirty() {
    ++epoch_;
    // A dirty transform has dirty descendants: none can have resolved its world map since.
    if (!dirty_) markSubtreeDirty();
  }

 private:
  void markSubtreeDirty();

  SceneObject& owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  mutable Affine world_{};
  mutable bool dirty_ = true;
  static inline uint64_t epoch_ = 0;
};

}  // namespace fp
