/*
 * Drives the consent step through its outcomes and checks which analytics event each AdEvents
 * value sends. The consent half starts the component in the first of two scenes, steps frames
 * until the second is active and returns what it saw in a ConsentRun, which is compared with a
 * table of cases. The analytics half calls LogSender directly and reads back the captured log
 * lines and the events that were sent. Reading the events also empties them, so each check sees
 * just what was sent since the one before.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsRig.h"
#include "game/advertising/ConsentManagementSystem.h"
#include "game/advertising/Firebase_Events.h"
#include "game/advertising/Logging.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/ConsentDialog.h"
#include "platform/sdk/SimulatedAds.h"
#include "platform/ui/Button.h"

namespace {

using fp::test::AdsRig;
using fp::test::fastNetwork;
using game::AdEvents;
using game::Firebase_Events;

// ---- The consent step ----

struct ConsentRun {
  bool sceneOneLoaded = false;
  bool formShown = false;
  bool errorLogged = false;
  // Holds 0 while no answer is kept, 1 after accepting and 2 after declining.
  int answerKept = 0;
};

// Runs the consent step in the first scene of a two-scene build, answering the form when asked.
ConsentRun runConsent(fp::sdk::ConsentConfig consent, bool online, bool answerAccept = true, int keptAnswer = 0) {
  auto config = fastNetwork();
  config.consent = consent;
  AdsRig rig(config, online);
  // The answer goes into the settings before the component exists, so that the step finds it as if
  // an earlier run had left it.
  rig.world().settings().setInt(fp::sdk::ConsentService::kAnswerKey, keptAnswer);
  fp::Engine& e = rig.engine();
  e.scenes().setBuildList({"Empty", "GamePlay"});
  e.scenes().loadNow("Empty");
  fp::LogCapture log;
  e.createObject("Consent")->addComponent<game::ConsentManagementSystem>();
  ConsentRun r;
  // Thirty frames bound the wait, so a step that does not move on ends as a failed sceneOneLoaded
  // and not as a hang.
  for (int i = 0; i < 30 && e.scenes().activeSceneName() != "GamePlay"; ++i) {
    rig.world().frames(1);
    if (fp::SceneObject* dialog = e.findObject(fp::sdk::ConsentDialog::kObjectName)) {
      r.formShown = true;
      fp::SceneObject* b = dialog->find(answerAccept ? "Card/Accept" : "Card/Decline");
      if (b) b->getComponent<fp::Button>()->click();
    }
  }
  r.sceneOneLoaded = e.scenes().activeSceneName() == "GamePlay";
  // The error line is recognised by this prefix alone, so rewording it in the component would fail
  // the two error cases.
  r.errorLogged = log.contains("Message: ");
  r.answerKept = rig.world().settings().getInt(fp::sdk::ConsentService::kAnswerKey);
  EXPECT_TRUE(static_cast<fp::sdk::SimulatedAds&>(fp::sdk::Sdk::ads()).raisesAdEventsOnMainThread());
  return r;
}

TEST(ConsentStep, EveryPathLeadsOnToSceneOneAndOnlyARequiredConsentShowsTheForm) {
  fp::sdk::ConsentConfig notRequired;
  notRequired.required = false;
  fp::sdk::ConsentConfig required;
  fp::sdk::ConsentConfig updateFails;
  updateFails.updateError = "the consent server is unreachable";
  fp::sdk::ConsentConfig formFails;
  formFails.formError = "the form cannot be loaded";
  struct Case {
    const char* name;
    fp::sdk::ConsentConfig config;
    bool online;
    bool accept;
    int kept;
    bool form, error;
    int answerAfter;
  };
  // The last row keeps a 2 while its accept flag is true, so a form shown by mistake would have
  // Accept clicked and change the 2 to 1.
  const std::vector<Case> cases = {
      {"offline: the step is left out", required, false, true, 0, false, false, 0},
      {"not required", notRequired, true, true, 0, false, false, 0},
      {"update error", updateFails, true, true, 0, false, true, 0},
      {"form error", formFails, true, true, 0, false, true, 0},
      {"required: the form is shown and accepted", required, true, true, 0, true, false, 1},
      {"required: the form is shown and declined", required, true, false, 0, true, false, 2},
      {"required and answered on an earlier run", required, true, true, 2, false, false, 2},
  };
  for (const Case& k : cases) {
    ConsentRun r = runConsent(k.config, k.online, k.accept, k.kept);
    EXPECT_TRUE(r.sceneOneLoaded) << k.name;
    EXPECT_EQ(r.formShown, k.form) << k.name;
    EXPECT_EQ(r.errorLogged, k.error) << k.name;
    EXPECT_EQ(r.answerKept, k.answerAfter) << k.name;
  }
}

// ---- Analytics events ----

TEST(AdEventsNames, EveryValueSendsItsNameOrNothing) {
  // The index is the numeric value of the AdEvents enumerator: 0 sends AdmobInitializing, 7 sends
  // Admob_iAd_Closed_H_Ecpm and 8 sends nothing. Inserting or reordering enumerators shifts the
  // rows, so this table must change with them.
  const std::vector<const char*> names = {
      "AdmobInitializing",
      "AdmobInitialized",
      "Admob_iAd_LoadRequest_H_Ecpm",
      "Admob_iAd_ShowCall_H_Ecpm",
      "Admob_iAd_WillDisplay_H_Ecpm",
      "Admob_iAd_Displayed_H_Ecpm",
      "Admob_iAd_NoInventery_H_Ecpm",
      "Admob_iAd_Closed_H_Ecpm",
      nullptr,
      "Admob_rAd_LoadRequest_H_Ecpm",
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      "Admob_riAd_LoadRequest_H_Ecpm",
      nullptr,
      nullptr,
      "Admob_riAd_Displayed_H_Ecpm",
      nullptr,
      nullptr,
      "Admob_AB_LoadRequest_M_Ecpm",
      "Admob_AB_LoadRequest_L_Ecpm",
      "Admob_AB_ShowCall_M_Ecpm",
      "Admob_AB_ShowCall_L_Ecpm",
      "Admob_AB_Loaded_M_Ecpm",
      "Admob_AB_Loaded_L_Ecpm",
      "Admob_AB_Displayed_M_Ecpm",
      "Admob_AB_Displayed_L_Ecpm",
      "Admob_AB_NoInventory_M_Ecpm",
      "Admob_AB_NoInventory_L_Ecpm",
      "Admob_MB_LoadRequest_M_Ecpm",
      "Admob_MB_LoadRequest_L_Ecpm",
      "Admob_MB_ShowCall_M_Ecpm",
      "Admob_MB_ShowCall_L_Ecpm",
      "Admob_MB_Loaded_M_Ecpm",
      "Admob_MB_Loaded_L_Ecpm",
      "Admob_MB_Displayed_M_Ecpm",
      "Admob_MB_Displayed_L_Ecpm",
      "Admob_MB_NoInventory_M_Ecpm",
      "Admob_MB_NoInventory_L_Ecpm",
  };
  ASSERT_EQ(names.size(), 43u);
  fp::sdk::Sdk::install(fastNetwork());
  // The values -1 and 43 lie just outside the table and must behave like values without a name.
  // The range test below comes before the cast to size_t, so -1 is not used as an index.
  for (int v = -1; v <= 43; ++v) {
    const char* expected = v >= 0 && v < 43 ? names[size_t(v)] : nullptr;
    fp::LogCapture log;
    Firebase_Events::LogSender(static_cast<AdEvents>(v));
    const auto sent = AdsRig::events();
    if (!expected) {
      EXPECT_TRUE(sent.empty()) << v;
      EXPECT_TRUE(log.lines().empty()) << v << ": a value without a name writes nothing";
      continue;
    }
    EXPECT_EQ(sent, std::vector<std::string>{expected}) << v;
    EXPECT_EQ(log.count(std::string("ZOK -> ") + expected), 1) << v;
  }
}

TEST(AdEventsNames, TheLogSwitchSilencesTheLinesButNotTheEvents) {
  fp::sdk::Sdk::install(fastNetwork());
  // True switches the lines off, both those of LogSender and those of Logging::Log.
  game::AdsManager::Logs = true;
  fp::LogCapture log;
  Firebase_Events::LogSender(AdEvents::Interstitial_Closed_High_Ecpm);
  game::Logging::Log("ZOK -> Adapter: x not ready.Name=y");
  // The switch is static and outlives this test; left on, it would silence the lines that other
  // tests count.
  game::AdsManager::Logs = false;
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(AdsRig::events(), std::vector<std::string>{"Admob_iAd_Closed_H_Ecpm"});
}

TEST(AdEventsNames, TheDependencyCheckStoresTheInstanceOrLogsItsStatus) {
  for (int status : {0, 3}) {
    auto config = fastNetwork();
    config.analytics.dependencyStatus = status;
    AdsRig rig(config);
    fp::LogCapture log;
    auto* events = rig.engine().createObject("Events")->addComponent<Firebase_Events>();
    // The slot is fetched before the first frame and read through load() once the check has ended:
    // it holds a pointer for status 0 and stays null for 3.
    auto slot = events->app;
    rig.world().frames(1);
    // Without this wait the next frame could run before the check had ended, and the result would
    // depend on thread timing.
    fp::sdk::Sdk::analytics().waitForChecks();
    rig.world().frames(1);  // a failed check's line comes through the main thread
    EXPECT_EQ(slot->load() != nullptr, status == 0) << status;
    EXPECT_EQ(log.contains("Could not resolve all Firebase dependencies: 3"), status == 3);
  }
}

}  // namespace
