#pragma once
// What the fuzz targets share: quiet logs, and the game's components registered once.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/GameComponents.h"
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

inline std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
