#pragma once
// A line or block of text in the default font, wrapped at the rect's width. fontSize is in
// canvas units, so it scales with the canvas.
#include <string>

#include "platform/core/EnumNames.h"
#include "platform/ui/Graphic.h"

namespace fp {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array<const char*, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text : public Graphic {
 public:
  std::string text;                              ///< UTF-8 text.
  int fontSize = 40;                             ///< Em size in canvas units.
  TextAnchor alignment = TextAnchor::UpperLeft;  ///< Placement in the rect.
  bool bold = false;                             ///< Bold face.

  void setText(std::string t) { text = std::move(t); }  ///< Replaces the text.

  void draw(Renderer& renderer, const Affine2D& worldToPixels) override;

  template <class F>
  static void describe(F& f) {
    Graphic::describe(f);
    f.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold);
  }
};

}  // namespace fp
