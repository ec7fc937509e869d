#pragma once
// Something with a colour whose alpha a Fade animation can drive (UI images and texts, sprites).
// Implement it on a Component; TweenAnimation finds it on the object and its children.

namespace fp {

class Fadeable {
 public:
  virtual ~Fadeable() = default;
  [[nodiscard]] virtual float alpha() const = 0;  ///< Current alpha in 0..1.
  virtual void setAlpha(float a) = 0;             ///< Sets alpha in 0..1, keeping the colour.
};

}  // namespace fp
