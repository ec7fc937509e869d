#pragma once
// Reads a picture's size from the first bytes of a PNG or JPEG, so an image that would decode into
// more pixels than allowed is refused before any pixel memory is taken.
#include <cstdint>
#include <optional>
#include <span>

namespace fp {

/// Width and height in pixels, as the file declares them.
struct ImageSize {
  long width = 0;   ///< Pixels across.
  long height = 0;  ///< Pixels down.
};

/// The declared size of a PNG or JPEG; nullopt for anything else or a header cut short.
[[nodiscard]] std::optional<ImageSize> readImageSize(std::span<const std::uint8_t> bytes);

}  // namespace fp
