/*
 * Runs the analytics service against a real directory and a real HTTP server on this machine.
 * Events go in through logEvent and wait in the service; flush pushes them to a JSON-lines file
 * or, in batches, to the collector, and stats() tells what got through. The fixture gives each
 * test its own temporary directory, while Collector answers on its own thread and keeps the
 * accepted bodies for the test to count. The remaining tests cover the list of recent events and
 * the dependency check, which calls back from another thread.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/core/Log.h"
#include "platform/net/CurlLibrary.h"
#include "platform/sdk/AnalyticsService.h"

namespace {

using namespace fp::sdk;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list, so a check on the number of lines also catches
// a missing file.
std::vector<std::string> linesOf(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class AnalyticsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs out of each other's files; the removal below
    // clears what an earlier run with the same id may have left.
    dir = fs::temp_directory_path() / ("fp-analytics-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// A collector on the loopback interface that records the bodies it accepts.
class Collector {
 public:
  Collector() {
    server.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      // A refused request returns before its body is stored, so lines() counts accepted events
      // alone.
      if (refuse) {
        res.status = 503;
        return;
      }
      contentType = req.get_header_value("Content-Type");
      bodies.push_back(req.body);
      res.status = 204;
    });
    // The system picks a free port, and binding before the thread starts means url() has it as
    // soon as the constructor returns. The wait below holds the constructor until the server is
    // running.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  ~Collector() {
    // stop() makes listen_after_bind return; joining first would wait for ever, and destroying a
    // thread that is still joinable ends the program.
    server.stop();
    thread.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/events"; }
  // Each event is one line ending in a newline, so newlines across the bodies count events however
  // they were batched.
  size_t lines() {
    std::lock_guard lock(mutex);
    size_t n = 0;
    for (auto& b : bodies) n += size_t(std::count(b.begin(), b.end(), '\n'));
    return n;
  }
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  std::vector<std::string> bodies;
  std::string contentType;
  bool refuse = false;
};

TEST_F(AnalyticsServiceTest, EveryEventIsAJsonLineWithItsTimeInTheDataDirectory) {
  AnalyticsConfig c;
  AnalyticsService a(c, dir);
  a.logEvent("AdmobInitializing");
  a.logEvent("Quote\"and\\slash");
  a.flush();
  auto lines = linesOf(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  // rfind with position 0 matches at the start or not at all, which makes it a prefix test.
  EXPECT_EQ(lines[0].rfind("{\"time\":", 0), 0u);
  EXPECT_NE(lines[0].find(",\"event\":\"AdmobInitializing\"}"), std::string::npos);
  EXPECT_NE(lines[1].find("\"Quote\\\"and\\\\slash\""), std::string::npos) << "names are escaped";
  EXPECT_EQ(a.stats().written, 2);
}

TEST_F(AnalyticsServiceTest, TheFileIsRotatedAndNeverGrowsPastItsBound) {
  AnalyticsConfig c;
  c.maxFileBytes = 2000;
  c.keepFiles = 2;
  AnalyticsService a(c, dir);
  // Even without the time value a line takes 44 bytes, so 300 events exceed 13,000 bytes. Three
  // files of 2,000 cannot hold that, and the oldest must go. Flushing after every ten gives the
  // file many chances to rotate.
  for (int round = 0; round < 30; ++round) {
    for (int i = 0; i < 10; ++i) a.logEvent("Admob_iAd_Closed_H_Ecpm");
    a.flush();
  }
  EXPECT_LE(fs::file_size(dir / "analytics.jsonl"), 2000u);
  EXPECT_TRUE(fs::exists(dir / "analytics.1.jsonl"));
  EXPECT_TRUE(fs::exists(dir / "analytics.2.jsonl"));
  EXPECT_FALSE(fs::exists(dir / "analytics.3.jsonl")) << "only keepFiles rotated files stay";
}

TEST_F(AnalyticsServiceTest, BatchesReachTheCollectorAndASlowOrDownCollectorLosesNothingQueued) {
  Collector collector;
  AnalyticsConfig c;
  c.collector = collector.url();
  c.batchSize = 4;
  AnalyticsService a(c, {});
  collector.refuse = true;
  for (int i = 0; i < 10; ++i) a.logEvent("e" + std::to_string(i));
  a.flush();
  EXPECT_EQ(collector.lines(), 0u);
  EXPECT_GE(a.stats().uploadFailures, 1);
  collector.refuse = false;
  a.logEvent("e10");
  // One flush may not be enough after a failure, so it is repeated up to 50 times, ending early
  // once the ten refused events and e10 are in.
  for (int tries = 0; tries < 50 && collector.lines() < 11; ++tries) a.flush();  // retried with back-off
  // An exact count catches events sent twice as well as lost ones.
  ASSERT_EQ(collector.lines(), 11u);
  EXPECT_EQ(collector.contentType, "application/x-ndjson");
  for (const auto& b : collector.bodies) EXPECT_LE(std::count(b.begin(), b.end(), '\n'), 4) << "batches of batchSize";
  EXPECT_EQ(a.stats().uploaded, 11);
}

// Without the web library uploads fail (said once in the log) and
// the queued events wait until a library is there.
TEST_F(AnalyticsServiceTest, WithoutTheWebLibraryUploadsFailAndLoseNothing) {
  Collector collector;
  AnalyticsConfig c;
  c.collector = collector.url();
  // Set before the service exists, so its first upload already meets the missing library.
  fp::CurlLibrary::useLibraryFile("libfp-no-such-web-library.so.0");
  fp::LogCapture log;
  {
    AnalyticsService a(c, {});
    for (int i = 0; i < 5; ++i) a.logEvent("e" + std::to_string(i));
    a.flush();
    a.flush();
    EXPECT_EQ(collector.lines(), 0u);
    EXPECT_GE(a.stats().uploadFailures, 1);
    EXPECT_TRUE(log.contains("libfp-no-such-web-library.so.0")) << "the log should name the missing library";
    // Lifted while the same service still holds its five events: they must now go out without
    // being logged again.
    fp::CurlLibrary::useLibraryFile("");
    for (int tries = 0; tries < 50 && collector.lines() < 5; ++tries) a.flush();
    EXPECT_EQ(collector.lines(), 5u);
    EXPECT_EQ(a.stats().uploaded, 5);
  }
  fp::CurlLibrary::useLibraryFile("");
}

TEST_F(AnalyticsServiceTest, TheRecentEventsAreHandedOutOnce) {
  AnalyticsService a(AnalyticsConfig{}, {});
  a.logEvent("one");
  a.logEvent("two");
  auto first = a.takeRecent();
  ASSERT_EQ(first.size(), 2u);
  // The oldest event comes first, so "two" is at index 1; taking the list also empties it.
  EXPECT_EQ(first[1].name, "two");
  EXPECT_TRUE(a.takeRecent().empty());
}

TEST_F(AnalyticsServiceTest, TheDependencyCheckAnswersOnAWorkerThread) {
  for (int status : {0, 2}) {
    AnalyticsConfig c;
    c.dependencyStatus = status;
    // Starts at -1, which is neither tested status, so a callback that never ran cannot pass. The
    // variables live outside the inner block because the callback writes to them by reference
    // until the service is destroyed.
    std::atomic<int> got{-1};
    std::atomic<bool> otherThread{false};
    const auto main = std::this_thread::get_id();
    {
      AnalyticsService a(c, {});
      a.checkAndFixDependencies([&](int s) {
        otherThread = std::this_thread::get_id() != main;
        got = s;
      });
    }  // the service waits for its checks when it goes
    EXPECT_EQ(got, status);
    EXPECT_TRUE(otherThread);
  }
}

}  // namespace
