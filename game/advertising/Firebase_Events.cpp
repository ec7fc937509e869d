#include "game/advertising/Firebase_Events.h"

#include "game/advertising/Logging.h"
#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"

namespace game {

void Firebase_Events::LogSender(AdEvents Log) {
  if (const char* name = AdEventName(Log)) Firebase_Log(name);
}

void Firebase_Events::Firebase_Log(const std::string& log) {
  Logging::Log("ZOK -> " + log);
  fp::sdk::Sdk::analytics().logEvent(log);
}

void Firebase_Events::start() {
  fp::sdk::AnalyticsService& analytics = fp::sdk::Sdk::analytics();
  // Answered on a worker thread: it only stores the instance, or hands its one log line to the
  // main thread (the log belongs to the main thread).
  analytics.checkAndFixDependencies(
      [slot = app, instance = analytics.defaultInstance(), &mainThread = fp::sdk::Sdk::mainThread()](int status) {
        if (status == 0) return slot->store(instance);
        mainThread.post(
            [status] { fp::log::warning("Could not resolve all Firebase dependencies: " + std::to_string(status)); });
      });
}

}  // namespace game
