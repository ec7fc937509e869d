/*
 * Keeps the sound and music switches in step across three places: the s_val and m_val flags, the
 * settings store and the toggle images. start() hooks up the buttons and loads the flags; later
 * presses flip a flag and pass it to SoundsSet() or MusicSet().
 */
#include "game/app_shell/SounOnOff.h"

#include "game/app_shell/SoundEffects.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"

namespace game {

namespace {

void playClick() {
  playEffect(Effect::ButtonClick);
}

void show(fp::Image* image, const std::shared_ptr<fp::Sprite>& look) {
  if (image) image->setSprite(look);
}

}  // namespace

void SounOnOff::start() {
  fp::Handle<SounOnOff> self(this);
  if (fp::Image* s = Sound.get())
    if (auto* b = s->object().getComponent<fp::Button>()) b->onClick.addListener([self] {
        if (self) self->SoundOnOff();
      });
  if (fp::Image* m = Music.get())
    if (auto* b = m->object().getComponent<fp::Button>()) b->onClick.addListener([self] {
        if (self) self->MusicOnOff();
      });
  fp::SettingsStore& store = fp::SettingsStore::current();
  // The store is inverted: 0 means on, and any other value reads as off and is written back as 1
  // below.
  s_val = store.getInt("Sound") == 0;
  m_val = store.getInt("Music") == 0;
  SoundsSet(s_val);
  MusicSet(m_val);
}

void SounOnOff::SoundsSet(bool val) {
  fp::SettingsStore::current().setInt("Sound", val ? 0 : 1);
  show(Sound.get(), Button[val ? 1 : 0]);
}

void SounOnOff::MusicSet(bool val) {
  fp::SettingsStore::current().setInt("Music", val ? 0 : 1);
  show(Music.get(), Button[val ? 1 : 0]);
  // Runs after the store is written, so the new setting is already in place.
  if (SoundManager::Instance) SoundManager::Instance->BGSound();
}

void SounOnOff::SoundOnOff() {
  const bool wasOn = s_val;
  s_val = !s_val;
  if (wasOn) {
    playClick();  // heard: sound is still on at this point
    SoundsSet(false);
  } else {
    SoundsSet(true);
  }
}

void SounOnOff::MusicOnOff() {
  m_val = !m_val;
  playClick();
  MusicSet(m_val);
}

}  // namespace game
