#pragma once
// A sound player for game tests: a silent mixer, a SoundManager with its two sources, and
// effect clips long enough that every effect started during a test is still sounding, so the
// number of sounding effect voices is the number of effects played.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app_shell/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/storage/SettingsStore.h"

namespace gametest {

/// A mono 8-bit WAV of silence lasting `seconds`.
inline std::shared_ptr<fp::AudioClip> silentClip(int seconds, const std::string& name) {
  const std::uint32_t rate = 1000, bytes = rate * std::uint32_t(seconds);
  std::vector<std::uint8_t> w;
  w.reserve(44 + bytes);
  auto put = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) w.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(std::uint8_t(t[i]));
  };
  tag("RIFF"), put(36 + bytes, 4), tag("WAVE");
  tag("fmt "), put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate, 4), put(1, 2), put(8, 2);
  tag("data"), put(bytes, 4);
  w.resize(w.size() + bytes, 128);
  std::string error;
  auto clip = fp::AudioClip::fromWavData(std::move(w), name, error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

/// An in-memory settings store, made current at once (fixture members built after it may read settings).
inline std::unique_ptr<fp::SettingsStore> currentInMemoryStore() {
  auto s = fp::SettingsStore::openInMemory();
  fp::SettingsStore::setCurrent(s.get());
  return s;
}

struct SoundRig {
  fp::AudioSystem* audio = nullptr;
  fp::SceneObject* object = nullptr;
  game::SoundManager* manager = nullptr;
  fp::AudioSource* bg = nullptr;
  fp::AudioSource* other = nullptr;

  /// Effects played so far (each one-shot is a voice that outlasts the test).
  [[nodiscard]] size_t effects() const { return audio->soundingVoices() - (bg->isPlaying() ? 1 : 0); }
};

/// Adds the mixer and a sound player with effects 0..6; `music` gives the music source a looping clip.
inline SoundRig makeSoundRig(fp::Engine& engine, bool music = false) {
  SoundRig r;
  r.audio = engine.addSystem(std::make_unique<fp::AudioSystem>(fp::AudioOutput::Silent));
  r.object = engine.createObject("SoundManager");
  r.object->setActive(false);  // wake once the fields are set, as the scene loader does
  r.bg = r.object->addComponent<fp::AudioSource>();
  r.other = r.object->addComponent<fp::AudioSource>();
  r.other->setPlayOnAwake(false);
  r.bg->setPlayOnAwake(music);
  if (music) {
    r.bg->setClip(silentClip(300, "music"));
    r.bg->setLoop(true);
  }
  r.manager = r.object->addComponent<game::SoundManager>();
  for (int i = 0; i < 7; ++i) r.manager->SoundClips.push_back(silentClip(300, "effect " + std::to_string(i)));
  r.manager->audio_src_Bg = r.bg;
  r.manager->audio_src_Other = r.other;
  r.object->setActive(true);
  return r;
}

}  // namespace gametest
