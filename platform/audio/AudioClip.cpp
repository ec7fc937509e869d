#include "platform/audio/AudioClip.h"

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

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromWavData(std::vector<std::uint8_t> bytes, std::string name,
                                                  std::string& error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    error = name + ": " + why;
    return nullptr;
  };
  const std::uint8_t* b = bytes.data();
  const size_t n = bytes.size();
  if (n < 12 || !tagIs(b, "RIFF") || !tagIs(b + 8, "WAVE")) return fail("not a WAV file (no RIFF/WAVE header)");

  WavFormat fmt;
  bool haveFormat = false;
  std::uint64_t dataBytes = 0;
  bool haveData = false;
  size_t at = 12;
  while (at + 8 <= n) {
    const std::uint8_t* chunk = b + at;
    std::uint32_t size = read32(chunk + 4);
    size_t body = at + 8;
    if (size > n - body)
      return fail("the '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' chunk says " +
                  std::to_string(size) + " bytes but only " + std::to_string(n - body) + " follow (truncated file)");
    if (tagIs(chunk, "fmt ")) {
      if (std::string why = readFormat(b + body, size, fmt); !why.empty()) return fail(why);
      haveFormat = true;
    } else if (tagIs(chunk, "data")) {
      if (!haveFormat) return fail("the data chunk comes before the fmt chunk");
      dataBytes = size;
      haveData = true;
      break;
    }
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  if (!haveFormat) return fail("no fmt chunk");
  if (!haveData) return fail("no data chunk");

  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->sampleRate_ = fmt.sampleRate;
  clip->channels_ = fmt.channels;
  clip->bitsPerSample_ = fmt.bits;
  clip->frames_ = dataBytes / std::uint64_t(fmt.blockAlign);
  clip->length_ = double(clip->frames_) / fmt.sampleRate;
  clip->bytes_ = std::move(bytes);
  clip->id_ = g_nextId++;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the sound file " + file.string();
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fromWavData(std::move(bytes), file.string(), error);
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
