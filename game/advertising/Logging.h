#pragma once
// The advertising log lines, silenced all at once by AdsManager::Logs.
#include <string_view>

namespace game {

class Logging {
 public:
  /// Writes message to the platform log unless AdsManager::Logs is true.
  static void Log(std::string_view message);
};

}  // namespace game
