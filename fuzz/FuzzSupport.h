#pragma once
// What the fuzz targets share: quiet logs, no network, and the game's components registered once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/net/CurlLibrary.h"

namespace fuzz {

inline void quietOnce() {
  static bool done = [] {
    // Every bad input logs errors; printing them would slow the run to a crawl.
    fp::log::setPrintLevel(fp::LogLevel::Error);
    fp::log::addSink([](const fp::LogLine&) {});
    // Inputs name any address (or the shipped promotion server, which does not exist): a request
    // ends at once as a network error instead of leaving a resolver thread behind the input,
    // whose buffers the leak check would count against the next one.
    fp::CurlLibrary::useLibraryFile("libfp-fuzz-no-network.so");
    game::registerAllComponents();
    return true;
  }();
  (void)done;
}

/// Where targets that write files keep them: memory-backed when the system has it, since every
/// save is synced to disk and a disk would slow each run to a crawl.
inline std::filesystem::path scratchFolder() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

inline std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
