#pragma once
// Builds small WAV files in memory, correct by default, so a test can break one thing at a time.
#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

struct WavBuilder {
  std::uint16_t encoding = 1;  // PCM
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 8000;
  std::uint16_t bits = 16;
  int blockAlignDelta = 0;        // added to the right block size
  std::uint32_t frames = 8000;    // one second at the defaults
  bool extensible = false;
  bool dataFirst = false;         // data chunk before fmt
  bool noData = false;
  std::string extraChunk;         // inserted before data; odd sizes get a pad byte
  std::int64_t dataSizeDelta = 0; // added to the data size the header declares

  [[nodiscard]] std::vector<std::uint8_t> build() const {
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i))); };
    auto put16 = [&](std::uint16_t v) { out.push_back(std::uint8_t(v)); out.push_back(std::uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    std::uint16_t block = std::uint16_t(channels * bits / 8 + blockAlignDelta);
    std::uint32_t dataBytes = frames * std::uint32_t(channels * bits / 8);
    auto fmt = [&] {
      tag("fmt ");
      put32(extensible ? 40 : 16);
      put16(extensible ? 0xFFFE : encoding);
      put16(channels);
      put32(sampleRate);
      put32(sampleRate * block);
      put16(block);
      put16(bits);
      if (extensible) {
        put16(22);
        put16(bits);
        put32(0);
        put16(encoding);  // sub-format GUID: the code, then the fixed tail
        const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        out.insert(out.end(), tail, tail + 14);
      }
    };
    auto data = [&] {
      if (noData) return;
      tag("data");
      put32(std::uint32_t(std::int64_t(dataBytes) + dataSizeDelta));
      out.insert(out.end(), dataBytes, 0);
    };
    out.reserve(80 + dataBytes + extraChunk.size());  // also keeps g++ 12's overflow warning quiet
    tag("RIFF");
    put32(0);  // patched below
    tag("WAVE");
    if (dataFirst) data();
    fmt();
    if (!extraChunk.empty()) {
      tag("LIST");
      put32(std::uint32_t(extraChunk.size()));
      out.insert(out.end(), extraChunk.begin(), extraChunk.end());
      if (extraChunk.size() & 1) out.push_back(0);
    }
    if (!dataFirst) data();
    std::uint32_t riff = std::uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + size_t(i)] = std::uint8_t(riff >> (8 * i));
    return out;
  }
};

}  // namespace audiotest
