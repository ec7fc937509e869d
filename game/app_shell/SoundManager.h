#pragma once
// The one sound player: music on one source, numbered effects on another, each switchable off
// through the "Sound" and "Music" settings (0 or absent = on, 1 = off).
//   effects: 0 button click, 1 spin tick, 2 spin prize, 3 coin, 4 walker fails, 5 level won, 6 level complete
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace game {

class SoundManager : public fp::Component {
 public:
  /// The one sound player; the first created wins. Null before it exists and after it is gone.
  static SoundManager* Instance;

  /// The effects, indexed by effect number.
  std::vector<std::shared_ptr<fp::AudioClip>> SoundClips;
  /// Plays the music (its clip, looping and start come from the scene data).
  fp::Handle<fp::AudioSource> audio_src_Bg;
  /// Plays the effects.
  fp::Handle<fp::AudioSource> audio_src_Other;

  template <class F>
  static void describe(F& f) {
    f.field("SoundClips", &SoundManager::SoundClips)
        .field("audio_src_Bg", &SoundManager::audio_src_Bg)
        .field("audio_src_Other", &SoundManager::audio_src_Other);
  }

  /// Plays effect `i` over whatever sounds; with `CompPlay` it is skipped while an effect still sounds.
  /// Virtual so that tests can stand a recording double in its place (tests/support/RecordingSounds.h).
  virtual void PlaySingleSound(int i, bool CompPlay);
  /// Plays any clip on the effects source, if sound is on.
  void PlayCustomSound(const std::shared_ptr<fp::AudioClip>& _clip);
  /// Stops the effects source.
  void StopSingleSound();
  /// Mutes or unmutes the music from the "Music" setting; it keeps playing while muted.
  void BGSound();
  /// True when sound (`isSound`) or music (otherwise) is switched on.
  [[nodiscard]] bool SoundCheck(bool isSound) const;

 private:
  void awake() override;
  void onEnable() override;
  void onDestroy() override;
};

}  // namespace game
