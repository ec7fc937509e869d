// Analytics on the main thread: 1,000 events logged in one frame while the worker writes them
// and uploads them to a collector on the loopback interface. Reported per event.
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include "game/advertising/Firebase_Events.h"
#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"

namespace {

class Collector {
 public:
  Collector() {
    server_.Post("/events", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Collector() {
    server_.stop();
    thread_.join();
  }
  [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

constexpr int kEventsPerFrame = 1000;

void installWithCollector(const Collector& c) {
  fp::sdk::SdkConfig config;
  config.analytics.collector = c.url();
  config.analytics.batchSize = 200;
  config.analytics.flushSeconds = 0.05;
  fp::sdk::Sdk::install(config, std::filesystem::temp_directory_path() / "fourpaths-bench-analytics");
}

// The service alone: logEvent as the game's sender calls it.
void BM_AnalyticsLogEvent(benchmark::State& state) {
  Collector collector;
  installWithCollector(collector);
  auto& a = fp::sdk::Sdk::analytics();
  for (auto _ : state)
    for (int i = 0; i < kEventsPerFrame; ++i) a.logEvent("Admob_MB_ShowCall_M_Ecpm");
  state.SetItemsProcessed(state.iterations() * kEventsPerFrame);
  state.counters["ns_per_event"] = benchmark::Counter(double(state.iterations()) * kEventsPerFrame,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  a.flush();
  state.counters["uploaded"] = double(a.stats().uploaded);
  fp::sdk::Sdk::uninstall();
}
BENCHMARK(BM_AnalyticsLogEvent)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The game's whole path: the event's name, its "ZOK -> " line through the log, then the service.
void BM_LogSender(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  Collector collector;
  installWithCollector(collector);
  for (auto _ : state)
    for (int i = 0; i < kEventsPerFrame; ++i)
      game::Firebase_Events::LogSender(game::AdEvents::MediumBanner_Show_MediumEcpm);
  state.SetItemsProcessed(state.iterations() * kEventsPerFrame);
  state.counters["ns_per_event"] = benchmark::Counter(double(state.iterations()) * kEventsPerFrame,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  fp::sdk::Sdk::analytics().flush();
  state.counters["uploaded"] = double(fp::sdk::Sdk::analytics().stats().uploaded);
  fp::sdk::Sdk::uninstall();
}
BENCHMARK(BM_LogSender)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
