/*
 * Finds the declared size by reading header bytes alone, with no decoding. PNG is tried first at
 * fixed offsets, then JPEG by stepping from segment to segment; numbers in both are big-endian.
 */
#include "platform/net/ImageHeader.h"

namespace fp {
namespace {

long be16(std::span<const std::uint8_t> b, size_t at) { return (long(b[at]) << 8) | long(b[at + 1]); }
long be32(std::span<const std::uint8_t> b, size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }

std::optional<ImageSize> pngSize(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 8 signature bytes, 4 of chunk length, 4 of chunk type, then width and height at 4 each: 24
  // bytes.
  if (b.size() < 24) return std::nullopt;
  for (size_t i = 0; i < 8; ++i)
    if (b[i] != kSignature[i]) return std::nullopt;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  return ImageSize{be32(b, 16), be32(b, 20)};
}

// Walks the marker segments up to the first start-of-frame, which carries the size.
std::optional<ImageSize> jpegSize(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return std::nullopt;
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xff) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {  // no length
      at += 2;
      continue;
    }
    const long length = be16(b, at + 2);
    if (length < 2) return std::nullopt;
    // C4, C8 and CC lie inside the range but are not frame headers, so they are skipped like other
    // segments.
    const bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (startOfFrame) {
      if (at + 9 > b.size()) return std::nullopt;
      // Height comes before width: marker 2 bytes, length 2, precision 1, so height is at +5 and
      // width at +7.
      return ImageSize{be16(b, at + 7), be16(b, at + 5)};
    }
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 puts
    // the next marker at 20.
    at += 2 + size_t(length);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageSize> readImageSize(std::span<const std::uint8_t> bytes) {
  if (auto s = pngSize(bytes)) return s;
  return jpegSize(bytes);
}

}  // namespace fp
