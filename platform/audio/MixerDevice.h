#pragma once
// The audio device through SDL_mixer: one mixer channel per sounding voice. Private to
// platform/audio; AudioSystem is the only user. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace fp {

class AudioClip;

/// An open SDL_mixer device with decoded clips cached by clip id.
class MixerDevice {
 public:
  /// Opens the default output device; null and error when there is none (or one is open already).
  static std::unique_ptr<MixerDevice> open(std::string& error);
  /// Halts every channel, frees the decoded clips and closes the device.
  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  /// Starts clip on a free channel tagged with token; the channel, or -1 (and error) if it cannot.
  int play(const AudioClip& clip, float volume, bool loop, std::uint64_t token, std::string& error);
  /// True while the channel still plays the voice tagged token.
  [[nodiscard]] bool isPlaying(int channel, std::uint64_t token) const;
  /// Stops the voice if the channel still belongs to it.
  void halt(int channel, std::uint64_t token);
  /// Sets the voice's volume (0..1) if the channel still belongs to it.
  void setVolume(int channel, std::uint64_t token, float volume);
  /// The name of the SDL audio driver in use.
  [[nodiscard]] std::string driverName() const;

 private:
  MixerDevice() = default;
  Mix_Chunk* chunk(const AudioClip& clip, std::string& error);
  [[nodiscard]] bool owns(int channel, std::uint64_t token) const;
  [[nodiscard]] int freeChannel() const;  // a channel that is not sounding, or -1

  std::unordered_map<std::uint64_t, Mix_Chunk*> chunks_;
  std::vector<std::uint64_t> owner_;  // token of the voice last started on each channel
};

}  // namespace fp
