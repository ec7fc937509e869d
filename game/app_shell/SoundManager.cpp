/*
 * Both play methods ask SoundCheck before they touch the shared effects source, so StopSingleSound
 * cuts off numbered and custom clips alike, while the music source is only muted or unmuted here.
 */
#include "game/app_shell/SoundManager.h"

#include <string>

#include "game/LongLived.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"

namespace game {

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::awake() { claimFirstInstance(Instance, this); }

void SoundManager::onEnable() { BGSound(); }

void SoundManager::onDestroy() { releaseInstance(Instance, this); }

bool SoundManager::SoundCheck(bool isSound) const {
  return fp::SettingsStore::current().getInt(isSound ? "Sound" : "Music") == 0;
}

void SoundManager::BGSound() {
  // Nothing here watches the setting, so a change to "Music" is heard only after the next call or
  // the next enable.
  if (fp::AudioSource* bg = audio_src_Bg.get()) bg->setMute(!SoundCheck(false));
}

void SoundManager::PlaySingleSound(int i, bool CompPlay) {
  if (!SoundCheck(true)) return;
  fp::AudioSource* src = audio_src_Other.get();
  if (!src) return;
  if (CompPlay && src->isPlaying()) return;
  // An empty slot is treated like a number out of range: with 7 clips, both 7 and -1 are logged
  // and dropped, and so is a null entry.
  if (i < 0 || size_t(i) >= SoundClips.size() || !SoundClips[size_t(i)]) {
    fp::log::warning("SoundManager: no clip for effect " + std::to_string(i));
    return;
  }
  src->playOneShot(*SoundClips[size_t(i)]);
}

void SoundManager::PlayCustomSound(const std::shared_ptr<fp::AudioClip>& _clip) {
  if (!SoundCheck(true) || !_clip) return;
  if (fp::AudioSource* src = audio_src_Other.get()) src->playOneShot(*_clip);
}

void SoundManager::StopSingleSound() {
  if (fp::AudioSource* src = audio_src_Other.get()) src->stop();
}

}  // namespace game
