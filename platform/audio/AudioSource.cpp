/*
 * Plays clips through the engine's AudioSystem, with one voice for the main clip and a list of
 * voices for overlapping one-shots. Volume and mute are kept here and pushed to voices already
 * sounding. Disabling or destroying the component stops them all.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace fp {

AudioSystem* AudioSource::audio() const {
  AudioSystem* a = engine().system<AudioSystem>();
  if (!a) {
    // Shared by all sources, so the warning is logged once, not on each play.
    static bool warned = false;
    if (!warned) log::warning("AudioSource on '" + object().name() +
                              "': the engine has no AudioSystem; add one with engine.addSystem(...)");
    warned = true;
  }
  return a;
}

void AudioSource::play() {
  if (!clip_) {
    log::warning("AudioSource on '" + object().name() + "': play() without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    log::warning("AudioSource on '" + object().name() + "': cannot play while disabled or inactive");
    return;
  }
  AudioSystem* a = audio();
  if (!a) return;
  // The source has a single main voice, so playing again restarts the clip instead of layering a
  // second copy.
  a->stopVoice(voice_);
  voice_ = a->startVoice(*clip_, heardVolume(1), loop_);
}

// Room for a few overlapping one-shots up front: the first sound of a level is then no allocation.
AudioSource::AudioSource() { oneShots_.reserve(4); }

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
  if (!isActiveAndEnabled()) {
    log::warning("AudioSource on '" + object().name() + "': cannot play a one-shot while disabled or inactive");
    return;
  }
  AudioSystem* a = audio();
  if (!a) return;
  // Dropping ended voices before each new one keeps the list from growing without limit.
  forgetFinishedOneShots(*a);
  volumeScale = std::max(0.0f, volumeScale);
  // An id of 0 means no voice was started, so nothing is stored. The scale is kept because
  // setVolume works out each one-shot's loudness from it.
  if (VoiceId v = a->startVoice(clip, heardVolume(volumeScale), false)) oneShots_.push_back({v, volumeScale});
}

void AudioSource::stop() {
  // Asks the engine directly rather than through audio(), so stopping without an AudioSystem logs
  // no warning.
  AudioSystem* a = engine().system<AudioSystem>();
  if (a) {
    a->stopVoice(voice_);
    for (auto& s : oneShots_) a->stopVoice(s.voice);
  }
  voice_ = 0;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  AudioSystem* a = engine().system<AudioSystem>();
  if (!a) return false;
  if (a->isVoicePlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return a->isVoicePlaying(s.voice); });
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  // Sets the same volume again so that voices already sounding take on the new mute state.
  setVolume(volume_);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ == 0 && oneShots_.empty()) return;  // also the loader's case: nothing sounds yet
  AudioSystem* a = engine().system<AudioSystem>();
  if (!a) return;
  a->setVoiceVolume(voice_, heardVolume(1));
  for (auto& s : oneShots_) a->setVoiceVolume(s.voice, heardVolume(s.scale));
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
  // Setting the current clip again lets it play on. A different clip stops the main voice, while
  // one-shots continue.
  if (clip == clip_) return;
  if (voice_ != 0)
    if (AudioSystem* a = engine().system<AudioSystem>()) a->stopVoice(voice_);
  voice_ = 0;
  clip_ = std::move(clip);
}

void AudioSource::forgetFinishedOneShots(AudioSystem& a) {
  std::erase_if(oneShots_, [&](const OneShot& s) { return !a.isVoicePlaying(s.voice); });
}

void AudioSource::onEnable() {
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace fp
