/*
 * Runs the ad manager against a simulated ad network with scripted answers and checks what it
 * leaves behind: status flags, analytics events, log lines and the banners on screen. A test first
 * completes its network configuration, because the AdsRig constructor hands it to the services. It
 * then calls initialisedManager(), which runs 1.6 s of game time so that the first loads are
 * answered before the assertions, or addManager() to look at the manager before that. Much of the
 * manager's state is static, so flags are read on the class and belong to the latest run. Reading
 * the analytics events empties their record, so each read covers one phase of a test.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AdsRig.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SimulatedAds.h"

namespace {

using fp::test::AdsRig;
using fp::test::fastNetwork;
using game::AdsManager;
using game::AdsStatus;
namespace units = fp::test::units;

bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(AdsManagerCreation, TestModeUsesTheSampleUnitsAndSaysSo) {
  AdsRig rig;
  // The capture must exist before the manager does: the line counted below is logged while
  // addManager() runs, with no frame played.
  fp::LogCapture log;
  AdsManager* m = rig.addManager(/*testIds=*/true);
  EXPECT_EQ(log.count("isTest  True"), 1);
  EXPECT_EQ(AdsManager::Instance, m);
  const std::string banner = "ca-app-pub-3940256099942544/6300978111";
  // Test mode puts one unit in all six banner fields, so medium and low units cannot be told apart
  // there. Tests of the fallback leave testIds false to get a distinct id per field.
  for (const std::string* id : {&m->ADMOB_ID.Banner_1_ME, &m->ADMOB_ID.Banner_1_LE, &m->ADMOB_ID.Banner_2_ME,
                                &m->ADMOB_ID.Banner_2_LE, &m->ADMOB_ID.Big_Banner_ME, &m->ADMOB_ID.Big_Banner_LE})
    EXPECT_EQ(*id, banner);
  EXPECT_EQ(m->ADMOB_ID.Intersitial, "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(m->ADMOB_ID.AppOpen_Ad, "ca-app-pub-3940256099942544/9257395921");
  EXPECT_EQ(fp::Screen::sleepTimeout(), fp::Screen::kNeverSleep);
}

TEST(AdsManagerCreation, OutsideTestModeTheSceneDataUnitsAreUsed) {
  AdsRig rig;
  fp::LogCapture log;
  fp::SceneObject* o = rig.engine().createObject("Ads");
  o->setActive(false);  // fields are set before the manager wakes, as the loader does
  auto* m = o->addComponent<AdsManager>();
  m->Test_Ads = false;
  m->Ad_Ids = AdsRig::ids();
  // Activation wakes the manager at once, without a frame. ADMOB_ID is never written here, so the
  // values below show that waking took them from Ad_Ids.
  o->setActive(true);
  EXPECT_EQ(log.count("isTest  False"), 1);
  EXPECT_EQ(m->ADMOB_ID.Banner_2_LE, units::kBanner2L);
  EXPECT_EQ(m->ADMOB_ID.Intersitial, units::kInter);
}

TEST(AdsManagerCreation, AdIdsInSceneDataNameTheirFields) {
  fp::LoadContext ctx;
  ctx.file = "ads.json";
  // Parsing gives a factory rather than the ids themselves; it is run with an instance context
  // below. Fields the JSON leaves out stay empty.
  auto ok = fp::Codec<game::AD_IDs>::parse(nlohmann::json{{"Intersitial", "i"}, {"Big_Banner_LE", "m"}}, ctx);
  ASSERT_TRUE(ok);
  fp::InstanceContext ic;
  const game::AD_IDs ids = (*ok)(ic);
  EXPECT_EQ(ids.Intersitial, "i");
  EXPECT_EQ(ids.Big_Banner_LE, "m");
  EXPECT_TRUE(ids.Rewarded_Ad.empty());
  // The codec is strict: a key that differs from the field's spelling by one letter, or a number
  // where a string belongs, fails the parse. Each failure adds one error to the shared context, in
  // order, so errors[0] belongs to the misspelt key.
  EXPECT_FALSE(fp::Codec<game::AD_IDs>::parse(nlohmann::json{{"Interstitial", "typo"}}, ctx));
  EXPECT_FALSE(fp::Codec<game::AD_IDs>::parse(nlohmann::json{{"AppOpen_Ad", 3}}, ctx));
  ASSERT_EQ(ctx.errors.size(), 2u);
  EXPECT_NE(ctx.errors[0].find("AD_IDs has no field 'Interstitial'"), std::string::npos) << ctx.errors[0];
}

TEST(AdsManagerCreation, ASecondManagerInALaterSceneRemovesItselfAndTheFirstCarriesOn) {
  AdsRig rig;
  AdsManager* first = rig.initialisedManager();
  rig.world().startLevel(1);  // the gameplay scene carries a manager of its own
  EXPECT_EQ(AdsManager::Instance, first);
  EXPECT_EQ(rig.engine().findObjectsOfType<AdsManager>().size(), 1u);
  // The first flag belongs to the surviving object; the second is static and shared with the later
  // copy, so it would show if that copy had reset the state before leaving.
  EXPECT_TRUE(first->isAdmobInitialized);
  EXPECT_TRUE(AdsManager::isSmallBannerLoadedFirst);
}

TEST(AdsManagerInitialisation, OnlyAReadyAdapterWithAMatchingNameStartsTheLoads) {
  struct Case {
    const char* name;
    std::vector<fp::sdk::AdapterDef> adapters;
    bool initialised;
    int appStateHandlers;
  };
  // A name matches by the text it contains, either "MobileAds" or "ExampleClass", and each match
  // starts the loads. "ExampleClass.MobileAds" contains both, so it registers two app-state
  // handlers where the other ready matches register one.
  const std::vector<Case> cases = {
      {"the service's own entry", {{"fp.sdk.MobileAds", true, "Ready"}}, true, 1},
      {"an example adapter", {{"com.ExampleClass.Adapter", true, "Ready"}}, true, 1},
      {"a ready adapter of another name", {{"net.other.Adapter", true, "Ready"}}, false, 0},
      {"the service's entry not ready", {{"fp.sdk.MobileAds", false, "Waiting"}}, false, 0},
      {"both names in one entry start it twice", {{"ExampleClass.MobileAds", true, "Ready"}}, true, 2},
      {"no adapters", {}, false, 0},
  };
  for (const Case& k : cases) {
    auto config = fastNetwork();
    config.ads.adapters = k.adapters;
    AdsRig rig(config);
    fp::LogCapture log;
    // Only the difference is compared, so handlers registered before this manager do not matter.
    const size_t handlersBefore = fp::sdk::Sdk::appState().handlerCount();
    AdsManager* m = rig.initialisedManager();
    EXPECT_EQ(m->isAdmobInitialized, k.initialised) << k.name;
    // Later cases expect false after earlier ones left these statics true, so the loop relies on a
    // new rig and manager starting them afresh.
    EXPECT_EQ(AdsManager::iAdStatus == AdsStatus::Loaded, k.initialised) << k.name;
    EXPECT_EQ(AdsManager::isMediumBannerLoaded, k.initialised) << k.name;
    EXPECT_EQ(int(fp::sdk::Sdk::appState().handlerCount() - handlersBefore), k.appStateHandlers) << k.name;
    const auto events = AdsRig::events();
    ASSERT_FALSE(events.empty()) << k.name;
    EXPECT_EQ(events.front(), "AdmobInitializing") << k.name;
    // This event follows readiness alone, not the name: "net.other.Adapter" is ready and sends it,
    // although no load starts.
    EXPECT_EQ(contains(events, "AdmobInitialized"), k.adapters.size() == 1 && k.adapters[0].ready) << k.name;
    if (!k.adapters.empty() && !k.adapters[0].ready) {
      EXPECT_TRUE(log.contains("ZOK -> Adapter: Waiting not ready.Name=fp.sdk.MobileAds")) << k.name;
    }
  }
}

TEST(AdsManagerInitialisation, InitialisationWaitsOneSecondOfGameTime) {
  AdsRig rig;
  ASSERT_FALSE(fp::sdk::Sdk::gameMetrics().initialized()) << "the rig installs fresh services";
  rig.addManager();
  rig.world().seconds(0.9);
  EXPECT_TRUE(fp::sdk::Sdk::gameMetrics().initialized()) << "the game-metrics service starts at once";
  EXPECT_TRUE(AdsRig::events().empty());
  // 0.9 s + 0.2 s = 1.1 s: the wait is over and initialisation has begun, but the network takes
  // another 0.1 s to answer, so "AdmobInitialized" is not there yet.
  rig.world().seconds(0.2);
  EXPECT_EQ(AdsRig::events(), std::vector<std::string>{"AdmobInitializing"});
}

TEST(AdsManagerInitialisation, OfflineAtStartUpNoAdIsRequestedForTheRunEvenOnceOnline) {
  AdsRig rig(fastNetwork(), /*online=*/false);
  AdsManager* m = rig.initialisedManager();
  // Being offline does not stop initialisation itself, only the loads that would follow it.
  EXPECT_TRUE(m->isAdmobInitialized);
  fp::Device::setReachabilityOverride(true);
  rig.world().seconds(5);
  // The cast is unchecked and needs Sdk::ads() to be the simulated network. A count of zero after
  // five seconds online shows that nothing retries when the connection returns.
  EXPECT_EQ(static_cast<fp::sdk::SimulatedAds&>(fp::sdk::Sdk::ads()).requestsMade(), 0);
  int called = 0;
  m->Show_Ad_Inter([&] { ++called; }, false);
  EXPECT_EQ(called, 1) << "no interstitial: the callback runs at once";
  m->Show_BannerAd1();
  m->Show_BannerAd_Medium(game::BannerPosition::Center);
  EXPECT_TRUE(fp::sdk::Sdk::ads().bannersOnScreen().empty());
}

// ---- Banners ----

struct SlotOutcome {
  const char* name;
  std::vector<std::string> medium, low;  // the two units' answers
  AdsStatus status;
  bool loaded;
  const char* onScreenUnit;  // the view shown by the slot's show operation, or null
};

TEST(Banners, EachSmallSlotFallsBackFromItsMediumToItsLowUnitOnce) {
  const std::vector<SlotOutcome> cases = {
      {"medium fills", {"fill"}, {"fill"}, AdsStatus::Loaded, true, units::kBanner1M},
      {"medium empty, low fills", {"no-fill"}, {"fill"}, AdsStatus::Loaded, true, units::kBanner1L},
      {"medium error, low fills", {"error"}, {"fill"}, AdsStatus::Loaded, true, units::kBanner1L},
      {"both empty", {"no-fill"}, {"no-fill"}, AdsStatus::NoInventory, false, nullptr},
  };
  for (const SlotOutcome& k : cases) {
    for (int slot : {1, 2}) {
      // Every case and slot gets its own network and manager, because requests use up the scripted
      // answers and a scripted unit never fills after them.
      auto config = fastNetwork();
      config.ads.units[slot == 1 ? units::kBanner1M : units::kBanner2M] = fp::test::scripted(k.medium);
      config.ads.units[slot == 1 ? units::kBanner1L : units::kBanner2L] = fp::test::scripted(k.low);
      AdsRig rig(config);
      fp::LogCapture log;
      AdsManager* m = rig.initialisedManager();
      const std::string what = std::string(k.name) + ", slot " + std::to_string(slot);
      EXPECT_EQ(slot == 1 ? AdsManager::smallBannerStatus : AdsManager::small2ndBannerStatus, k.status) << what;
      EXPECT_EQ(slot == 1 ? m->IsBanner_1Ready() : m->IsBanner_2Ready(), k.loaded) << what;
      // Both "no-fill" and "error" lead to the low unit. The low flag stays set when that unit is
      // empty too, so it tells which unit was asked last, not that an ad is there.
      const bool fellBack = k.medium[0] != "fill";
      EXPECT_EQ(slot == 1 ? AdsManager::FirstBanner_Low_Ecpm : AdsManager::SecondBanner_Low_Ecpm, fellBack) << what;
      EXPECT_EQ(slot == 1 ? AdsManager::FirstBanner_Medium_Ecpm : AdsManager::SecondBanner_Medium_Ecpm, !fellBack)
          << what;
      // Only the first slot logs its medium unit's failure.
      EXPECT_EQ(log.contains("Banner view failed to load an ad with error : "), fellBack && slot == 1) << what;
      // Show the slot alone and see which unit is drawn.
      m->Hide_BannerAd1();
      // Small banners come up by themselves once loaded; unless both are hidden first, the other
      // slot's banner would be in the list as well.
      m->Hide_BannerAd2();
      slot == 1 ? m->Show_BannerAd1() : m->Show_BannerAd2();
      rig.world().frames(1);
      const auto shown = fp::sdk::Sdk::ads().bannersOnScreen();
      if (!k.onScreenUnit) {
        EXPECT_TRUE(shown.empty()) << what;
      } else {
        ASSERT_EQ(shown.size(), 1u) << what;
        std::string expected = k.onScreenUnit;
        // The table names the first slot's units; swapping the first two characters gives the
        // second slot's, as "b1-low" becomes "b2-low".
        if (slot == 2) expected.replace(0, 2, "b2");
        EXPECT_EQ(shown[0]->unitId(), expected) << what;
        EXPECT_EQ(shown[0]->position(), fp::sdk::AdPosition::Bottom) << what;
        EXPECT_EQ(shown[0]->size(), fp::sdk::AdSize::banner()) << what;
      }
    }
  }
}

// A refresh answers through the same events as a first load, so the game's handlers run again:
// a filled refresh keeps the slot on its medium unit; a failed one marks the slot empty and turns
// it to its low unit, which the slot's next load asks.
TEST(Banners, ARefreshRunsTheSlotsHandlersAgainAndAFailedOneFallsBackToTheLowUnit) {
  auto config = fastNetwork();
  config.ads.bannerRefreshSeconds = 5;
  // One answer per request: the first load, the first refresh, then the second refresh.
  config.ads.units[units::kBanner1M] = fp::test::scripted({"fill", "fill", "no-fill"});
  config.ads.units[units::kBanner1L] = fp::test::scripted({"fill"});
  AdsRig rig(config);
  AdsManager* m = rig.initialisedManager();
  // With the second slot hidden, the on-screen list holds the first slot's banner or nothing.
  m->Hide_BannerAd2();
  auto unitsOnScreen = [] {
    std::vector<std::string> out;
    for (const auto& b : fp::sdk::Sdk::ads().bannersOnScreen()) out.push_back(b->unitId());
    return out;
  };
  ASSERT_EQ(unitsOnScreen(), (std::vector<std::string>{units::kBanner1M}));
  fp::LogCapture log;
  // Each step covers one 5 s refresh and its 0.1 s answer, and is too short to reach a further
  // one.
  rig.world().seconds(5.3);  // first refresh fills
  EXPECT_EQ(unitsOnScreen(), (std::vector<std::string>{units::kBanner1M}));
  EXPECT_TRUE(AdsManager::FirstBanner_Medium_Ecpm);
  EXPECT_FALSE(log.contains("Banner view failed to load an ad with error : "));
  rig.world().seconds(5.3);  // the second does not
  EXPECT_TRUE(log.contains("Banner view failed to load an ad with error : "));
  EXPECT_EQ(AdsManager::smallBannerStatus, AdsStatus::NoInventory);
  EXPECT_FALSE(m->IsBanner_1Ready());
  EXPECT_TRUE(unitsOnScreen().empty());
  EXPECT_TRUE(AdsManager::FirstBanner_Low_Ecpm);
  // The failed refresh only turned the flag; the low unit is asked here for the first time, so its
  // single scripted fill is still unused. The banner then appears without a show call.
  m->Load_Banner1();
  rig.world().seconds(0.3);
  EXPECT_EQ(unitsOnScreen(), (std::vector<std::string>{units::kBanner1L}));
  EXPECT_EQ(AdsManager::smallBannerStatus, AdsStatus::Loaded);
  EXPECT_TRUE(m->IsBanner_1Ready());
}

TEST(Banners, TheMediumBannerReportsEveryStepOfItsChainAndStaysHiddenUntilShown) {
  struct Case {
    const char* name;
    std::vector<std::string> medium, low;
    std::vector<std::string> loadEvents;
    const char* showEvent;
    bool drawn;
  };
  // The first case leaves the low script empty because that unit is never asked. The show event's
  // M or L follows the unit the chain ended on, whether or not it filled.
  const std::vector<Case> cases = {
      {"medium fills",
       {"fill"},
       {},
       {"Admob_MB_LoadRequest_M_Ecpm", "Admob_MB_Loaded_M_Ecpm"},
       "Admob_MB_ShowCall_M_Ecpm",
       true},
      {"low fills",
       {"no-fill"},
       {"fill"},
       {"Admob_MB_LoadRequest_M_Ecpm", "Admob_MB_NoInventory_M_Ecpm", "Admob_MB_LoadRequest_L_Ecpm",
        "Admob_MB_Loaded_L_Ecpm"},
       "Admob_MB_ShowCall_L_Ecpm",
       true},
      {"both empty",
       {"no-fill"},
       {"no-fill"},
       {"Admob_MB_LoadRequest_M_Ecpm", "Admob_MB_NoInventory_M_Ecpm", "Admob_MB_LoadRequest_L_Ecpm",
        "Admob_MB_NoInventory_L_Ecpm"},
       "Admob_MB_ShowCall_L_Ecpm",  // the show still runs on the empty low-unit view
       false},
  };
  for (const Case& k : cases) {
    auto config = fastNetwork();
    config.ads.units[units::kMediumM] = fp::test::scripted(k.medium);
    config.ads.units[units::kMediumL] = fp::test::scripted(k.low);
    AdsRig rig(config);
    AdsManager* m = rig.initialisedManager();
    std::vector<std::string> mb;
    // This read also empties the record, so the check after the show call sees that call's event
    // alone.
    for (const auto& e : AdsRig::events())
      if (e.rfind("Admob_MB_", 0) == 0) mb.push_back(e);
    EXPECT_EQ(mb, k.loadEvents) << k.name;
    for (const auto& b : fp::sdk::Sdk::ads().bannersOnScreen())
      EXPECT_EQ(b->size(), fp::sdk::AdSize::banner()) << k.name << ": the medium banner waits to be shown";
    m->Show_BannerAd_Medium(game::BannerPosition::Center);
    EXPECT_EQ(AdsRig::events(), std::vector<std::string>{k.showEvent}) << k.name;
    int mediums = 0;
    for (const auto& b : fp::sdk::Sdk::ads().bannersOnScreen())
      if (b->size() == fp::sdk::AdSize::mediumRectangle()) {
        ++mediums;
        EXPECT_EQ(b->position(), fp::sdk::AdPosition::Center) << k.name;
      }
    EXPECT_EQ(mediums, k.drawn ? 1 : 0) << k.name;
    m->Hide_BannerAd_Medium();
    for (const auto& b : fp::sdk::Sdk::ads().bannersOnScreen())
      EXPECT_NE(b->size(), fp::sdk::AdSize::mediumRectangle()) << k.name;
  }
}

TEST(Banners, EveryBannerCallBeforeInitialisationIsHarmlessAndShowsNothing) {
  AdsRig rig;
  AdsManager* m = rig.addManager();
  m->Show_BannerAd1();
  m->Show_BannerAd2();
  m->Show_BannerAd_Medium(game::BannerPosition::Center);
  m->Hide_BannerAd1();
  m->Hide_BannerAd2();
  m->Hide_BannerAd_Medium();
  // Two frames stay far below the one-second wait, so initialisation has not begun. Unlike a show
  // after a failed load, these calls send no show event either.
  rig.world().frames(2);
  EXPECT_TRUE(fp::sdk::Sdk::ads().bannersOnScreen().empty());
  EXPECT_TRUE(AdsRig::events().empty());
}

TEST(StaticEvent, RemoveTakesTheLastEntryOfThatTargetAndOperationOnly) {
  game::StaticEvent ev;
  std::vector<int> ran;
  // Only the addresses matter: they stand for two different targets, and the values are never
  // read.
  int a = 0, b = 0;
  ev.add({&a, 1, [&] { ran.push_back(1); }});
  ev.add({&b, 1, [&] { ran.push_back(2); }});
  ev.add({&a, 1, [&] { ran.push_back(3); }});
  ev.remove(&a, 2);  // no such entry
  // Entries 1 and 3 both match this target and operation; the later one goes, which leaves 1 and 2
  // in the order they were added.
  ev.remove(&a, 1);
  game::StaticEvent::raise(ev.entries());
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // The copy is a list of its own, so clearing the event leaves its two entries to run.
  auto snapshot = ev.entries();
  ev.clear();
  ran.clear();
  game::StaticEvent::raise(snapshot);
  EXPECT_EQ(ran.size(), 2u) << "a snapshot raised later is not changed by a clear";
}

}  // namespace
