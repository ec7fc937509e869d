#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/physics/ShapeBuffer.h"

namespace fp {

void BoxCollider2D::setSize(Vec2 s) {
  size_ = s;
  shapeChanged();
}

void BoxCollider2D::buildShape(const Affine& toBody, ShapeBuffer& out) const {
  Vec2 h = size_ * 0.5f;
  Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  b2Vec2 pts[4];
  for (int i = 0; i < 4; ++i) {
    Vec3 p = toBody.apply(Vec3(offset() + local[i]));
    pts[i].Set(p.x, p.y);
  }
  // Box2D cannot hold a box thinner than its welding tolerance: keep a tiny one at the centre.
  const float minEdge = 2 * b2_linearSlop;
  bool thin = b2Distance(pts[0], pts[1]) < minEdge || b2Distance(pts[1], pts[2]) < minEdge;
  out.isCircle = false;
  if (thin) {
    Vec3 c = toBody.apply(Vec3(offset()));
    out.polygon.SetAsBox(minEdge, minEdge, {c.x, c.y}, 0);
  } else {
    out.polygon.Set(pts, 4);
  }
}

}  // namespace fp
