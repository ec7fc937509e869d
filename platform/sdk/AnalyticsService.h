#pragma once
// The analytics service: named events, each kept with its time as one JSON line in the data
// directory (bounded, rotated) and, when a collector address is configured, sent in batches by
// HTTP POST. Logging an event only queues it; a worker thread writes and uploads, so no frame
// ever waits on the disk or the network. The dependency check answers on a worker thread.
//
//   auto& a = fp::sdk::Sdk::analytics();
//   a.checkAndFixDependencies([](int status) { ... });   // worker thread: store, or log
//   a.logEvent("AdmobInitialized");                      // main thread, well under a microsecond
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sdk/SdkConfig.h"

namespace fp::sdk {

/// The service's default application instance, handed out once the dependencies are available.
struct AnalyticsApp {
  std::string name = "[DEFAULT]";
};

/// One logged event.
struct LoggedEvent {
  int64_t timeMs = 0;  ///< Milliseconds since 1970 (UTC).
  std::string name;
};

class AnalyticsService {
 public:
  struct Stats {
    int64_t logged = 0;          ///< Events logged.
    int64_t written = 0;         ///< Events appended to the file.
    int64_t uploaded = 0;        ///< Events the collector accepted.
    int64_t uploadFailures = 0;  ///< Uploads that failed (they are tried again later).
    int64_t dropped = 0;         ///< Unsent events dropped because the queue was full.
    int64_t writeFailures = 0;   ///< Batches the file could not take (a full or read-only disk).
  };

  /// dataDir empty, or config.file empty: no file is written.
  AnalyticsService(AnalyticsConfig config, std::filesystem::path dataDir);
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  /// Checks the service's dependencies; onDone(status) runs on a worker thread (0 = available).
  void checkAndFixDependencies(std::function<void(int status)> onDone);
  /// Blocks until every dependency check has answered (main thread).
  void waitForChecks();
  /// The default application instance.
  [[nodiscard]] const AnalyticsApp* defaultInstance() const { return &app_; }

  /// Logs an event by name, now, without parameters. Cheap: it is queued for the worker.
  void logEvent(std::string_view name);
  /// The events logged since the last call (at most the last 2,000), oldest first.
  [[nodiscard]] std::vector<LoggedEvent> takeRecent();
  /// Blocks until what was logged before the call is written and one upload was tried.
  void flush();
  [[nodiscard]] Stats stats() const;
  /// The JSON-lines file (empty when none).
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }

  /// One event as the file and the collector get it: {"time":<ms>,"event":"<name>"}.
  [[nodiscard]] static std::string jsonLine(const LoggedEvent& e);

 private:
  void run();
  void writeFile(const std::vector<LoggedEvent>& batch);
  void upload();
  [[nodiscard]] bool post(const std::string& body);

  AnalyticsConfig config_;
  std::filesystem::path file_;
  AnalyticsApp app_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable flushed_;
  std::vector<LoggedEvent> pending_;
  std::deque<LoggedEvent> recent_;
  uint64_t flushAsked_ = 0;
  uint64_t flushDone_ = 0;
  bool stop_ = false;
  Stats stats_;

  std::deque<std::string> unsent_;  // worker only: lines waiting for the collector
  bool curlMissingLogged_ = false;  // worker only: a missing web library is said once
  double retryDelay_ = 0;           // worker only: the back-off after a failed upload, doubling to 60 s
  std::chrono::steady_clock::time_point nextUpload_{};  // worker only: no upload before this
  std::thread worker_;
  std::vector<std::thread> checks_;
};

}  // namespace fp::sdk
