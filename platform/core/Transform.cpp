/*
 * Combines local position, rotation and scale into world maps and converts world values back. A
 * world map is built when first asked for, as the parent's map times the local one, and kept until
 * a change here or higher up marks it dirty. The world setters convert their argument through the
 * parent and store only local values.
 */
#include "platform/core/Transform.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace fp {

// Applies o first and this map second, so the parent stands on the left. A parent with scale 2 and
// tx 10 over a child with tx 3 gives tx = 2 * 3 + 10 = 16.
Affine Affine::operator*(const Affine& o) const {
  Affine r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  r.sz = sz * o.sz;
  r.tz = sz * o.tz + tz;
  return r;
}

Affine Affine::inverse() const {
  float det = a * d - b * c;
  Affine r;
  if (std::fabs(det) < 1e-20f) {
    // A collapsed scale has no inverse; undo the translation only.
    r.tx = -tx;
    r.ty = -ty;
  } else {
    float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // The old translation goes through the inverted matrix, so r.a to r.d must be set first: scale
    // 2 with tx 10 gives a = 0.5 and tx = -5.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
  }
  r.sz = std::fabs(sz) < 1e-20f ? 1 : 1 / sz;
  r.tz = -tz * r.sz;
  return r;
}

void Transform::setLocalRotation(float degrees) {
  localRotation_ = degrees;
  markDirty();
}

Affine Transform::local() const {
  float r = localRotation_ * kDegToRad;
  float cs = std::cos(r), sn = std::sin(r);
  Affine m;
  m.a = cs * localScale_.x;
  m.b = sn * localScale_.x;
  m.c = -sn * localScale_.y;
  m.d = cs * localScale_.y;
  m.tx = localPosition_.x;
  m.ty = localPosition_.y;
  m.tz = localPosition_.z;
  m.sz = localScale_.z == 0 ? 1 : localScale_.z;  // z scale 0 is common in 2D data; keep z usable
  return m;
}

const Affine& Transform::world() const {
  if (dirty_) {
    SceneObject* p = owner_.parent();
    // Asking for the parent's map cleans the whole chain above first, which is what lets markDirty
    // stop at a transform that is already dirty.
    world_ = p ? p->transform().world() * local() : local();
    dirty_ = false;
  }
  return world_;
}

void Transform::setPosition(Vec3 w) {
  SceneObject* p = owner_.parent();
  setLocalPosition(p ? p->transform().world().inverse().apply(w) : w);
}

// Angles add up without wrapping: 350 under a parent at 20 gives 370.
float Transform::rotation() const {
  float r = localRotation_;
  for (SceneObject* p = owner_.parent(); p; p = p->parent()) r += p->transform().localRotation();
  return r;
}

void Transform::setRotation(float degrees) {
  SceneObject* p = owner_.parent();
  setLocalRotation(p ? degrees - p->transform().rotation() : degrees);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (SceneObject* p = owner_.parent(); p; p = p->parent()) {
    Vec3 ps = p->transform().localScale();
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

void Transform::markSubtreeDirty() {
  dirty_ = true;
  for (size_t i = 0; i < owner_.childCount(); ++i) owner_.child(i)->transform().markDirty();
}

}  // namespace fp
