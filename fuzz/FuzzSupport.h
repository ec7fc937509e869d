#pragma once
// What the fuzz targets share: quiet logs, and the game's components registered once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/GameSetup.h"
#include "platform/core/Log.h"

namespace fuzz {

inline void quietOnce() {
  static bool done = [] {
    // Every bad input logs errors; printing them would slow the run to a crawl.
    fp::log::setPrintLevel(fp::LogLevel::Error);
    fp::log::addSink([](const fp::LogLine&) {});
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
