#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeBuffer.h"

namespace fp {

void CircleCollider2D::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}

void CircleCollider2D::buildShape(const Affine& toBody, ShapeBuffer& out) const {
  Vec3 c = toBody.apply(Vec3(offset()));
  // A circle stays round: it takes the larger of the two world axes.
  float sx = std::sqrt(toBody.a * toBody.a + toBody.b * toBody.b);
  float sy = std::sqrt(toBody.c * toBody.c + toBody.d * toBody.d);
  out.isCircle = true;
  out.circle.m_p.Set(c.x, c.y);
  out.circle.m_radius = std::max(std::fabs(radius_) * std::max(sx, sy), b2_linearSlop);
}

}  // namespace fp
