#pragma once
// A clickable control: a press and release on it calls onClick; while not interactable it
// ignores the pointer and greys its target graphic.
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/UiEvent.h"

namespace fp {

class Button : public Component, public PointerClickHandler {
 public:
  UiEvent onClick;                                  ///< Called on each click.
  Handle<Graphic> targetGraphic;                    ///< Graphic that shows the state; empty = the object's own.
  Color normalColor{1, 1, 1, 1};                    ///< Tint while interactable.
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};      ///< Tint while not interactable.

  [[nodiscard]] bool interactable() const { return interactable_; }
  /// Turns clicks on or off and updates the look.
  void setInteractable(bool on);
  /// Clicks now as the pointer would: calls onClick if interactable and active. True when the click
  /// reached at least one listener.
  bool click();
  /// The graphic that shows the state, or null.
  [[nodiscard]] Graphic* graphic() const;

  void onPointerClick(const PointerEventData& e) override;
  void onEnable() override { applyLook(); }
  void start() override { applyLook(); }

  template <class F>
  static void describe(F& f) {
    f.template property<bool>("interactable", [](Button& b, bool v) { b.setInteractable(v); })
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("disabledColor", &Button::disabledColor);
  }

 private:
  void applyLook();
  bool interactable_ = true;
};

}  // namespace fp
