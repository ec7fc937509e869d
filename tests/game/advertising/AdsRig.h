#pragma once
// A headless game with the real ad manager on a fast simulated ad network: every answer comes
// in 0.1 s, the full-screen countdowns are short, and each banner slot has a unit id of its own
// so that a slot's medium and low units can be given different outcomes.
#include <memory>
#include <string>
#include <vector>

#include "game/advertising/AdsManager.h"
#include "game/advertising/InterAd_Calling.h"
#include "platform/core/Log.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "platform/device/Device.h"
#include "platform/sdk/Sdk.h"
#include "support/GameWorld.h"

namespace fp::test {

namespace units {
inline constexpr const char* kInter = "inter";
inline constexpr const char* kRewarded = "rewarded";
inline constexpr const char* kRewardedInter = "rewarded-inter";
inline constexpr const char* kAppOpen = "app-open";
inline constexpr const char* kBanner1M = "b1-medium";
inline constexpr const char* kBanner1L = "b1-low";
inline constexpr const char* kBanner2M = "b2-medium";
inline constexpr const char* kBanner2L = "b2-low";
inline constexpr const char* kMediumM = "mb-medium";
inline constexpr const char* kMediumL = "mb-low";
}  // namespace units

inline fp::sdk::SdkConfig fastNetwork() {
  fp::sdk::SdkConfig c;
  c.ads.initLatency = 0.1;
  c.ads.defaultUnit.latency = 0.1;
  c.ads.closeAfter = 1;
  c.ads.rewardedLength = 2;
  c.consent.required = false;
  return c;
}

/// A unit that answers with these outcomes first ("fill", "no-fill", "error"), then never fills.
inline fp::sdk::AdUnitDef scripted(std::vector<std::string> outcomes) {
  fp::sdk::AdUnitDef u;
  u.latency = 0.1;
  u.outcomes = std::move(outcomes);
  u.fill = 0;
  return u;
}

class AdsRig {
 public:
  explicit AdsRig(fp::sdk::SdkConfig config = fastNetwork(), bool online = true) : world_(options()) {
    fp::Device::setReachabilityOverride(online);
    fp::sdk::Sdk::install(config);
  }
  ~AdsRig() { fp::Device::setReachabilityOverride(std::nullopt); }

  GameWorld& world() { return world_; }
  fp::Engine& engine() { return world_.engine(); }

  /// Creates the manager from its template; with testIds false it uses the rig's own unit ids.
  game::AdsManager* addManager(bool testIds = false) {
    auto proto = engine().resources().loadTemplate("Prefebs/Managers/AdsManager");
    if (!proto) throw std::runtime_error("no ad manager template");
    fp::SceneObject* o = proto->instantiate(engine());
    auto* m = o->getComponent<game::AdsManager>();
    if (!testIds) {
      m->Test_Ads = false;
      m->Ad_Ids = ids();
      m->ADMOB_ID = ids();
    }
    return m;
  }
  /// The manager, initialised: its start, the 1 s wait, initialisation and every first load.
  game::AdsManager* initialisedManager(bool testIds = false) {
    game::AdsManager* m = addManager(testIds);
    world_.seconds(1.6);
    return m;
  }
  static game::AD_IDs ids() {
    game::AD_IDs i;
    i.Intersitial = units::kInter;
    i.Rewarded_Ad = units::kRewarded;
    i.Interstitial_Rewarded_Ad = units::kRewardedInter;
    i.AppOpen_Ad = units::kAppOpen;
    i.Banner_1_ME = units::kBanner1M;
    i.Banner_1_LE = units::kBanner1L;
    i.Banner_2_ME = units::kBanner2M;
    i.Banner_2_LE = units::kBanner2L;
    i.Big_Banner_ME = units::kMediumM;
    i.Big_Banner_LE = units::kMediumL;
    return i;
  }

  /// The analytics events sent since the last call.
  static std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& e : fp::sdk::Sdk::analytics().takeRecent()) out.push_back(e.name);
    return out;
  }
  static std::optional<fp::sdk::FullScreenSession> onScreen() { return fp::sdk::Sdk::ads().fullScreenSession(); }

 private:
  static app::HeadlessGame::Options options() {
    app::HeadlessGame::Options o;
    o.advertising = true;
    return o;
  }
  GameWorld world_;
};

}  // namespace fp::test
