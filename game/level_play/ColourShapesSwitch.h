#pragma once
// The menu's switch for the colour shapes: each press flips "ColourShapes", stores it and shows
// it; levels started afterwards follow it.
#include <array>
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/SpriteAsset.h"
#include "platform/ui/Image.h"

namespace game {

class ColourShapesSwitch : public fp::Component {
 public:
  /// Element 0: the look of the switch when off; element 1: when on.
  std::array<std::shared_ptr<fp::Sprite>, 2> Button;
  /// The switch's picture; its object carries the button.
  fp::Handle<fp::Image> Toggle;

  template <class F>
  static void describe(F& f) {
    f.field("Button", &ColourShapesSwitch::Button).field("Toggle", &ColourShapesSwitch::Toggle);
  }

  [[nodiscard]] bool shown() const { return shown_; }
  /// Press of the switch.
  void Flip();

 private:
  void start() override;
  void set(bool on);

  bool shown_ = true;
};

}  // namespace game
