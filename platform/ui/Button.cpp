/*
 * Passes a click on to the listeners only while the button is interactable, active and listened
 * to, and tints the target graphic to match its state. Pointer clicks and direct calls both go
 * through click().
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"

namespace fp {

void Button::setInteractable(bool on) {
  interactable_ = on;
  applyLook();
}

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().getComponent<Graphic>();
}

void Button::applyLook() {
  if (Graphic* g = graphic()) g->setTint(interactable_ ? normalColor : disabledColor);
}

bool Button::click() {
  if (!interactable_ || !isActiveAndEnabled() || onClick.listenerCount() == 0) return false;
  onClick.invoke();
  return true;
}

void Button::onPointerClick(const PointerEventData&) { (void)click(); }

}  // namespace fp
