#pragma once
// A sound asset: the bytes of a WAV file and what its header says. The length is read from the
// header, so it is known without an audio device; the mixer decodes the bytes when it plays them.
// A clip loaded from a file reads only its header at first, and the whole file (one read) when
// its bytes are first asked for: a silent game never reads the samples.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fp {

class Resources;

/// A loaded WAV sound (PCM 8/16/24/32-bit or 32/64-bit float, any channel count).
class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  /// Loads "Sounds/coin" from resources/Sounds/coin.wav; null and error (naming path and file) on failure.
  static std::shared_ptr<AudioClip> loadAsset(Resources& resources, const std::string& path, std::string& error);
  /// Loads a WAV file; null and error (naming the file) if it cannot be read or is not a usable WAV.
  static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file, std::string& error);
  /// Reads WAV bytes held in memory; name is used in messages and by name().
  static std::shared_ptr<AudioClip> fromWavData(std::vector<std::uint8_t> bytes, std::string name, std::string& error);

  [[nodiscard]] const std::string& name() const { return name_; }        ///< Resource path or file name.
  [[nodiscard]] double length() const { return length_; }                ///< Seconds of sound.
  [[nodiscard]] int sampleRate() const { return sampleRate_; }           ///< Frames per second.
  [[nodiscard]] int channels() const { return channels_; }               ///< 1 mono, 2 stereo, ...
  [[nodiscard]] int bitsPerSample() const { return bitsPerSample_; }     ///< Bits of one sample.
  [[nodiscard]] std::uint64_t frames() const { return frames_; }          ///< Sample frames in the data.
  [[nodiscard]] std::uint64_t id() const { return id_; }                 ///< Process-unique id (mixer cache key).
  /// The whole WAV file (read on first call for a clip from a file); empty if the file can no
  /// longer be read or no longer says what its header said when loaded.
  [[nodiscard]] std::span<const std::uint8_t> bytes() const;

 private:
  AudioClip() = default;
  void describe(int sampleRate, int channels, int bits, std::uint64_t frames);

  std::string name_;
  std::filesystem::path file_;               // where the bytes are read from, for a clip from a file
  mutable std::vector<std::uint8_t> bytes_;  // main thread only, like the mixer
  mutable bool loaded_ = false;
  double length_ = 0;
  int sampleRate_ = 0;
  int channels_ = 0;
  int bitsPerSample_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t id_ = 0;
};

}  // namespace fp
