/*
 * Reads the stored choice when the switch starts and matches the picture to it; each button press
 * then runs Flip, which hands the opposite of shown_ to set, where field, store and picture change
 * together.
 */
#include "game/level_play/ColourShapesSwitch.h"

#include "game/app_shell/SoundEffects.h"
#include "game/level_play/ColourShape.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"

namespace game {

void ColourShapesSwitch::start() {
  fp::Handle<ColourShapesSwitch> self(this);
  if (fp::Image* t = Toggle.get())
    if (auto* b = t->object().getComponent<fp::Button>()) b->onClick.addListener([self] {
        if (self) self->Flip();
      });
  shown_ = colourShapesShown();
  if (fp::Image* t = Toggle.get()) t->setSprite(Button[shown_ ? 1 : 0]);
}

void ColourShapesSwitch::Flip() {
  playEffect(Effect::ButtonClick);
  set(!shown_);
}

void ColourShapesSwitch::set(bool on) {
  shown_ = on;
  // Stored inverted: on writes 0 and off writes 1.
  fp::SettingsStore::current().setInt(kColourShapesKey, on ? 0 : 1);
  if (fp::Image* t = Toggle.get()) t->setSprite(Button[on ? 1 : 0]);
}

}  // namespace game
