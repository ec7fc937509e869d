#pragma once
// How much of a sprite or texture is drawn: the "filled" image types used by progress bars,
// timers and reveal effects.

namespace fp {

/// The shape of the visible part of a filled drawable.
enum class FillMethod {
  None,        ///< Draw the whole rectangle.
  Horizontal,  ///< Reveal from the left (origin 0) or the right (origin 1).
  Vertical,    ///< Reveal from the bottom (origin 0) or the top (origin 1).
  Radial90,    ///< Sweep around a corner: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  Radial180,   ///< Sweep around an edge midpoint: 0 bottom, 1 left, 2 top, 3 right.
  Radial360,   ///< Sweep around the centre starting at 0 bottom, 1 right, 2 top, 3 left.
};

/// Which part of the rectangle to draw; the default draws all of it.
struct FillSpec {
  FillMethod method = FillMethod::None;  ///< Fill shape.
  float amount = 1.0f;                   ///< Visible fraction, 0..1 (clamped).
  int origin = 0;                        ///< Start side or corner, meaning depends on method.
  bool clockwise = true;                 ///< Sweep direction of the radial methods.
};

}  // namespace fp
