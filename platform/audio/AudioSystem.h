#pragma once
// The mixer of the engine. With a device, voices play through SDL_mixer on real time. Silent
// (headless runs, or when no device opens) nothing is heard, but each voice still "sounds" for
// its clip's length on the engine's unscaled clock, so a paused game (time scale 0) does not hold
// sounds, and looping voices sound until stopped.
//
//   engine.addSystem(std::make_unique<fp::AudioSystem>(fp::AudioOutput::Device));
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/System.h"

namespace fp {

class AudioClip;
class MixerDevice;

/// Where sound goes.
enum class AudioOutput {
  Silent,  ///< Nothing is opened or heard; voices follow clip lengths on unscaled engine time.
  Device,  ///< The default audio device; falls back to Silent (with one warning) if it cannot open.
  /// The device, opened at the start of the second frame so that it costs the first nothing.
  /// Until then voices sound silently on the clock; looping ones still sounding carry on
  /// through the device once it opens (a one-shot of the first frame stays silent).
  DeviceAfterFirstFrame,
};

/// Identifies one started voice; 0 is none.
using VoiceId = std::uint64_t;

class AudioSystem : public System {
 public:
  /// Opens the device for AudioOutput::Device; on failure logs one warning and runs silent.
  explicit AudioSystem(AudioOutput output = AudioOutput::Silent);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// True when nothing is heard: asked for Silent, or the device did not open.
  [[nodiscard]] bool isSilent() const { return device_ == nullptr; }

  /// Starts clip at volume (0..1, 0 = muted but sounding); 0 if it cannot start (logged).
  VoiceId startVoice(const AudioClip& clip, float volume, bool loop);
  /// Ends the voice now; unknown or finished ids are ignored.
  void stopVoice(VoiceId id);
  /// Changes a sounding voice's volume.
  void setVoiceVolume(VoiceId id, float volume);
  /// True while the voice sounds: until its clip has played out, forever when looping, until stopped.
  [[nodiscard]] bool isVoicePlaying(VoiceId id) const;
  /// Voices still sounding.
  [[nodiscard]] std::size_t soundingVoices() const;

  /// With DeviceAfterFirstFrame: true until the device has been tried.
  [[nodiscard]] bool deviceWaiting() const { return deviceWaiting_; }

  /// Opens a waiting device once the first frame is over.
  void input(Engine& engine) override;
  /// Forgets voices that have finished.
  void endFrame(Engine& engine) override;

 private:
  struct Voice {
    double start = 0;   // unscaled engine time it started at (silent mode)
    double length = 0;  // seconds
    bool loop = false;
    int channel = -1;   // mixer channel (device mode)
    float volume = 1;
    std::shared_ptr<const AudioClip> clip;  // kept while the device waits, for loops to carry on
  };
  using VoiceMap = std::unordered_map<VoiceId, Voice>;
  // Sounds start and end all through play: a finished voice's node is kept for the next one.
  VoiceMap::iterator dropVoice(VoiceMap::iterator it);
  void openDevice();
  [[nodiscard]] static double now();
  [[nodiscard]] bool sounding(VoiceId id, const Voice& v) const;

  std::unique_ptr<MixerDevice> device_;
  VoiceMap voices_;
  std::vector<VoiceMap::node_type> spareVoices_;
  VoiceId nextId_ = 1;
  bool deviceWaiting_ = false;
  bool frameSeen_ = false;
};

}  // namespace fp
