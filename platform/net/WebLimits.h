#pragma once
// What a web request may cost: a real client bounds waiting, memory and redirects so that no server
// can stall or swell the game.
#include <cstddef>

namespace fp {

/// Limits applied to every request (WebClient::setLimits); every member has a safe default.
struct WebLimits {
  long connectTimeoutMs = 5000;                 ///< Giving up on the connection (DNS, TCP, TLS).
  long totalTimeoutMs = 20000;                  ///< Giving up on the whole request, slow bodies included.
  std::size_t maxTextBytes = 64 * 1024;         ///< Largest text body kept.
  std::size_t maxImageBytes = 4 * 1024 * 1024;  ///< Largest encoded image body kept.
  long maxImageSide = 2048;                     ///< Largest width or height of a picture, in pixels.
  long maxImagePixels = 2048L * 2048L;          ///< Largest width * height of a picture.
  long maxRedirects = 3;                        ///< Redirects followed before it counts as an error.
  int maxConcurrent = 16;                       ///< Transfers run at once; the rest wait their turn.
};

}  // namespace fp
