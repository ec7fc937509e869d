#pragma once
// A component that plays sounds through the engine's AudioSystem: its own clip (play/stop) and
// any number of overlapping one-shots. Scene files set "clip", "volume", "loop", "mute" and
// "playOnAwake":
//
//   {"type": "AudioSource", "clip": "Sounds/music", "loop": true, "volume": 0.6}
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"

namespace fp {

class AudioSource : public Component {
 public:
  AudioSource();
  /// Plays the clip from its start (restarting it if it plays); one-shots go on. Warns without a clip.
  void play();
  /// Plays clip once at volume() * volumeScale, overlapping everything else this source plays.
  void playOneShot(const AudioClip& clip, float volumeScale = 1);
  /// Stops the clip and every one-shot of this source.
  void stop();
  /// True while the clip or any one-shot is still sounding (a muted source still sounds).
  [[nodiscard]] bool isPlaying() const;

  /// Silences the source without stopping it: unmuting resumes wherever the sound has got to.
  void setMute(bool mute);
  [[nodiscard]] bool mute() const { return mute_; }  ///< True while silenced.
  /// Sets the volume, clamped to 0..1; applies at once to what is sounding.
  void setVolume(float volume);
  [[nodiscard]] float volume() const { return volume_; }  ///< 0..1.
  /// Sets the clip; a clip that was playing stops (one-shots go on).
  void setClip(std::shared_ptr<AudioClip> clip);
  [[nodiscard]] const std::shared_ptr<AudioClip>& clip() const { return clip_; }  ///< May be null.
  /// Sets looping for the next play().
  void setLoop(bool loop) { loop_ = loop; }
  [[nodiscard]] bool loop() const { return loop_; }  ///< Whether play() loops.
  /// Whether the clip starts by itself each time the source is enabled.
  void setPlayOnAwake(bool p) { playOnAwake_ = p; }
  [[nodiscard]] bool playOnAwake() const { return playOnAwake_; }  ///< Default true.

  /// The loadable fields.
  template <class F>
  static void describe(F& f) {
    f.field("clip", &AudioSource::clip_)
        .template property<float>("volume", [](AudioSource& s, float v) { s.setVolume(v); })
        .field("loop", &AudioSource::loop_)
        .field("mute", &AudioSource::mute_)
        .field("playOnAwake", &AudioSource::playOnAwake_);
  }

 private:
  void onEnable() override;   // plays the clip when playOnAwake
  void onDisable() override;  // a disabled source stops
  void onDestroy() override;

  [[nodiscard]] AudioSystem* audio() const;
  [[nodiscard]] float heardVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  void forgetFinishedOneShots(AudioSystem& a);

  struct OneShot {
    VoiceId voice = 0;
    float scale = 1;
  };
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace fp
