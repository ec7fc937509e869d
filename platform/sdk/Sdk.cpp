/*
 * Holds the process's services in one global bundle, which the first accessor call builds from
 * defaults if nothing was installed. References handed out by the accessors last only until the
 * next install or uninstall. Once a frame, SdkSystem calls pump, which moves posted steps, consent
 * and ads forward in that order.
 */
#include "platform/sdk/Sdk.h"

#include "platform/core/Engine.h"
#include "platform/sdk/SimulatedAds.h"

namespace fp::sdk {

namespace {
struct Services {
  SdkConfig config;
  std::shared_ptr<AdsService> ads;
  std::unique_ptr<ConsentService> consent;
  GameMetrics gameMetrics;
  MainThreadExecutor mainThread;
  AppStateNotifier appState;
  // Last, so it goes first: its worker threads may still post to the executor until they are joined.
  std::unique_ptr<AnalyticsService> analytics;
};
std::unique_ptr<Services> g_services;

Services& services() {
  if (!g_services) Sdk::install(SdkConfig{});
  return *g_services;
}
}  // namespace

void Sdk::install(const SdkConfig& config, const std::filesystem::path& dataDir) {
  g_services.reset();  // the old analytics worker finishes first
  // The bundle is filled before it becomes the global one, so a service constructor must not call
  // an Sdk accessor: it would find nothing installed and start building defaults.
  auto s = std::make_unique<Services>();
  s->config = config;
  s->ads = std::make_shared<SimulatedAds>(config.ads);
  s->consent = std::make_unique<ConsentService>(config.consent);
  s->analytics = std::make_unique<AnalyticsService>(config.analytics, dataDir);
  g_services = std::move(s);
}

// Needs a non-null service, since ads() dereferences it. A later install discards this replacement
// along with the rest.
void Sdk::setAds(std::shared_ptr<AdsService> ads) { services().ads = std::move(ads); }
void Sdk::uninstall() { g_services.reset(); }

AdsService& Sdk::ads() { return *services().ads; }
ConsentService& Sdk::consent() { return *services().consent; }
AnalyticsService& Sdk::analytics() { return *services().analytics; }
GameMetrics& Sdk::gameMetrics() { return services().gameMetrics; }
MainThreadExecutor& Sdk::mainThread() { return services().mainThread; }
AppStateNotifier& Sdk::appState() { return services().appState; }
const SdkConfig& Sdk::config() { return services().config; }

void Sdk::pump(double realSeconds) {
  Services& s = services();
  // Steps run before the clocks advance. A consent request posted with a latency of 0.01 s is
  // therefore answered within the same pump when the frame lasted 0.016 s.
  s.mainThread.runPending();
  s.consent->tick(realSeconds);
  s.ads->tick(realSeconds);
}

// Unscaled time keeps latencies running while the game is slowed or paused.
void SdkSystem::input(Engine& engine) { Sdk::pump(engine.time().unscaledDeltaTime); }

}  // namespace fp::sdk
