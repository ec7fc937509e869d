#pragma once
// Turns an advertising step into a named analytics event and its "ZOK -> " log line. On its
// first frame the component checks the analytics service's dependencies.
#include <atomic>
#include <memory>
#include <string>

#include "game/advertising/AdEvents.h"
#include "platform/core/Component.h"
#include "platform/sdk/AnalyticsService.h"

namespace game {

class Firebase_Events : public fp::Component {
 public:
  /// The analytics service's default instance once the dependency check found it; shared with the
  /// worker thread that answers the check, so it stays valid whichever goes first.
  std::shared_ptr<std::atomic<const fp::sdk::AnalyticsApp*>> app =
      std::make_shared<std::atomic<const fp::sdk::AnalyticsApp*>>(nullptr);

  /// Reports one advertising step: values without an event name (or outside 0 to 42) do nothing.
  static void LogSender(AdEvents Log);
  /// Writes "ZOK -> " + log through Logging.Log and sends the event named log.
  static void Firebase_Log(const std::string& log);

 private:
  void start() override;
};

}  // namespace game
