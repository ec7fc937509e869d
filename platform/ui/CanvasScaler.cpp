#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace fp {

float CanvasScaler::scaleFactor(Vec2 screenPixels) const {
  return scaleFactorFor(screenPixels, referenceResolution, matchWidthOrHeight);
}

float CanvasScaler::scaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Blending in log space keeps the factor symmetric: half way between x2 and x0.5 is x1.
  const float m = std::clamp(match, 0.0f, 1.0f);
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  return std::exp2(lerp(logW, logH, m));
}

}  // namespace fp
