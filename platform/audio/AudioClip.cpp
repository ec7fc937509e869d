#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

#include "platform/core/Resources.h"

namespace fp {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t read32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t read16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
bool tagIs(const std::uint8_t* p, const char* tag) {
  return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

struct WavFormat {
  std::uint16_t encoding = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Checks the fmt chunk; an empty result means it describes a format we can play.
std::string readFormat(const std::uint8_t* p, std::uint32_t size, WavFormat& f) {
  if (size < 16) return "the fmt chunk is " + std::to_string(size) + " bytes, a WAV needs at least 16";
  f.encoding = read16(p);
  f.channels = read16(p + 2);
  f.sampleRate = int(read32(p + 4));
  f.blockAlign = read16(p + 12);
  f.bits = read16(p + 14);
  if (f.encoding == kFormatExtensible) {
    if (size < 40) return "an extensible fmt chunk needs 40 bytes, this one has " + std::to_string(size);
    f.encoding = read16(p + 24);  // the first two bytes of the sub-format GUID are the format code
  }
  if (f.encoding != kFormatPcm && f.encoding != kFormatFloat)
    return "unsupported WAV encoding " + std::to_string(f.encoding) + " (PCM and float only)";
  if (f.channels < 1) return "the WAV has no channels";
  if (f.sampleRate < 1 || f.sampleRate > 768000) return "unusable sample rate " + std::to_string(f.sampleRate);
  bool bitsOk = f.encoding == kFormatPcm ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                         : (f.bits == 32 || f.bits == 64);
  if (!bitsOk) return "unsupported sample size of " + std::to_string(f.bits) + " bits";
  if (f.blockAlign != f.channels * f.bits / 8)
    return "block size " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
           " channels of " + std::to_string(f.bits) + " bits";
  return {};
}

std::atomic<std::uint64_t> g_nextId{1};

// Reads the header chunks of a WAV whose first `have` of `total` bytes are at b. Empty when it
// describes a sound we can play; `fmt` and `dataBytes` then hold what it says. `headerShort`
// says the prefix ended before the data chunk's header (read more of the file).
std::string parseWav(const std::uint8_t* b, size_t have, size_t total, WavFormat& fmt, std::uint64_t& dataBytes,
                     bool& headerShort) {
  headerShort = false;
  if (total < 12 || have < 12 || !tagIs(b, "RIFF") || !tagIs(b + 8, "WAVE")) return "not a WAV file (no RIFF/WAVE header)";
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= total) {
    if (at + 8 > have) break;
    const std::uint8_t* chunk = b + at;
    std::uint32_t size = read32(chunk + 4);
    size_t body = at + 8;
    if (size > total - body)
      return "the '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' chunk says " + std::to_string(size) +
             " bytes but only " + std::to_string(total - body) + " follow (truncated file)";
    if (tagIs(chunk, "fmt ")) {
      if (body + size > have) break;
      if (std::string why = readFormat(b + body, size, fmt); !why.empty()) return why;
      haveFormat = true;
    } else if (tagIs(chunk, "data")) {
      if (!haveFormat) return "the data chunk comes before the fmt chunk";
      dataBytes = size;
      return {};
    }
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  if (at + 8 <= total) {
    headerShort = true;
    return "the header runs past the bytes read";
  }
  if (!haveFormat) return "no fmt chunk";
  return "no data chunk";
}

// The whole file in one read of its size.
bool readWhole(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  bytes.resize(size_t(size));
  in.seekg(0);
  return bool(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromWavData(std::vector<std::uint8_t> bytes, std::string name,
                                                  std::string& error) {
  WavFormat fmt;
  std::uint64_t dataBytes = 0;
  bool headerShort = false;
  if (std::string why = parseWav(bytes.data(), bytes.size(), bytes.size(), fmt, dataBytes, headerShort); !why.empty()) {
    error = name + ": " + why;
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->describe(fmt.sampleRate, fmt.channels, fmt.bits, dataBytes / std::uint64_t(fmt.blockAlign));
  clip->bytes_ = std::move(bytes);
  clip->loaded_ = true;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file, std::string& error) {
  // Only the header is read now: its length is all a silent game needs, and a device decodes
  // the samples on first play, when the whole file is read in one go.
  constexpr size_t kHeadBytes = 4096;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff total = in ? std::streamoff(in.tellg()) : -1;
  if (!in || total < 0) {
    error = "cannot read the sound file " + file.string();
    return nullptr;
  }
  std::vector<std::uint8_t> head(std::min(size_t(total), kHeadBytes));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()))) {
    error = "cannot read the sound file " + file.string();
    return nullptr;
  }
  WavFormat fmt;
  std::uint64_t dataBytes = 0;
  bool headerShort = false;
  std::string why = parseWav(head.data(), head.size(), size_t(total), fmt, dataBytes, headerShort);
  if (headerShort) {  // chunks before the data larger than the head: read it all
    if (!readWhole(file, head)) {
      error = "cannot read the sound file " + file.string();
      return nullptr;
    }
    return fromWavData(std::move(head), file.string(), error);
  }
  if (!why.empty()) {
    error = file.string() + ": " + why;
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = file.string();
  clip->file_ = file;
  clip->describe(fmt.sampleRate, fmt.channels, fmt.bits, dataBytes / std::uint64_t(fmt.blockAlign));
  return clip;
}

void AudioClip::describe(int sampleRate, int channels, int bits, std::uint64_t frames) {
  sampleRate_ = sampleRate;
  channels_ = channels;
  bitsPerSample_ = bits;
  frames_ = frames;
  length_ = double(frames_) / sampleRate_;
  id_ = g_nextId++;
}

std::span<const std::uint8_t> AudioClip::bytes() const {
  if (!loaded_) {
    loaded_ = true;
    // A file changed since its header was read must still say the same, or nothing is played.
    std::vector<std::uint8_t> whole;
    WavFormat fmt;
    std::uint64_t dataBytes = 0;
    bool headerShort = false;
    if (readWhole(file_, whole) &&
        parseWav(whole.data(), whole.size(), whole.size(), fmt, dataBytes, headerShort).empty() &&
        fmt.sampleRate == sampleRate_ && fmt.channels == channels_ && fmt.bits == bitsPerSample_ &&
        dataBytes / std::uint64_t(fmt.blockAlign) == frames_)
      bytes_ = std::move(whole);
  }
  return bytes_;
}

std::shared_ptr<AudioClip> AudioClip::loadAsset(Resources& resources, const std::string& path, std::string& error) {
  std::filesystem::path file = resources.resolve(path, ".wav");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no audio clip '" + path + "' (" + file.string() + " does not exist)";
    return nullptr;
  }
  std::string why;
  auto clip = loadFile(file, why);
  if (!clip) {
    error = "audio clip '" + path + "': " + why;
    return nullptr;
  }
  clip->name_ = path;
  return clip;
}

}  // namespace fp
