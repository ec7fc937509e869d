#pragma once
// Placement of a text block inside its rectangle, and the rectangle type used for it.

namespace fp {

/// Horizontal placement of text lines.
enum class HAlign { Left, Centre, Right };
/// Vertical placement of the text block.
enum class VAlign { Top, Middle, Bottom };

/// Both placements; the default is top left.
struct TextAlign {
  HAlign horizontal = HAlign::Left;  ///< Left, centre or right.
  VAlign vertical = VAlign::Top;     ///< Top, middle or bottom.
};

/// An axis-aligned rectangle in logical pixels; (x, y) is its bottom-left corner, y up.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
};

}  // namespace fp
