// Whole advertising flows played through the automation runner on the shipped game.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "support/ScriptRun.h"

namespace {

using nlohmann::json;

// Online on the 540 x 960 screen, with the ad network's test set-up and a fresh data folder.
std::vector<json> runScript(const std::vector<json>& script, const std::string& args, const char* name,
                            const char* sdkConfig = FP_SOURCE_DIR "/tests/data/ads/fast-sdk.json") {
  // The name picks the data folder, and each test here passes a different one so that saved
  // settings do not carry over.
  std::string all = "--online --screen 540x960 --sdk-config ";
  all.append(sdkConfig).append(" --data-dir ").append((fp::test::tempDir(name) / "data").string());
  all.append(" ").append(args);
  return fp::test::runScript(script, all, name);
}

// The answers of the commands that look at something (drags, waits and presses are left out).
std::vector<json> looks(const std::vector<json>& answers) {
  std::vector<json> out;
  for (const json& a : answers) {
    const std::string c = a.value("cmd", "");
    // A failed answer is kept whatever its command, and a missing "ok" counts as failed. An
    // unexpected failure therefore changes the number of answers, and the size check stops the
    // test before shifted indexes are read.
    if (!a.value("ok", false) || c == "ads" || c == "object" || c == "setting" || c == "analytics" || c == "watch_ad" ||
        c == "close_ad")
      out.push_back(a);
  }
  return out;
}

// A finger drawing level 1's solution on the 540 x 960 screen, then the walk.
void winLevelOne(std::vector<json>& s) {
  fp::test::drawSolution(s, 1, "540x960");
  // Commands are only appended here; nothing runs until the whole script is passed to runScript.
  s.push_back({{"cmd", "seconds"}, {"s", 3.5}});
}

// A null or empty list has no elements to visit and gives false, so an answer without events fails
// the expectation that uses this.
bool has(const json& list, const std::string& name) {
  for (const json& e : list)
    if (e == name) return true;
  return false;
}

// The stock is emptied before GamePlay loads, so the level starts without hints. Pressing the
// button then brings up the rewarded ad, and watching it must raise both the saved setting and the
// counter on the button to 1.
TEST(AdsFlow, AWatchedRewardedAdRefillsAnEmptyHintStock) {
  const std::string face = "UI/Safe Area/Hint Button/";
  std::vector<json> s = {
      {{"cmd", "seconds"}, {"s", 1.5}},
      {{"cmd", "set"}, {"key", "Hint"}, {"value", 0}},
      {{"cmd", "load"}, {"scene", "GamePlay"}},
      {{"cmd", "frames"}, {"n", 5}},
      {{"cmd", "object"}, {"path", face + "Hint Ad"}},
      {{"cmd", "press"}, {"path", "UI/Safe Area/Hint Button"}},
      {{"cmd", "frames"}, {"n", 2}},
      {{"cmd", "ads"}},
      {{"cmd", "watch_ad"}},
      {{"cmd", "setting"}, {"key", "Hint"}},
      {{"cmd", "object"}, {"path", face + "Hint Count/Counter"}},
  };
  auto r = looks(runScript(s, "--level 2", "fourpaths-ads-hint"));
  // The five kept answers are object, ads, watch_ad, setting and object; the successful set, load,
  // press and wait commands drop out.
  ASSERT_EQ(r.size(), 5u) << json(r).dump();
  EXPECT_TRUE(r[0]["active"]) << "no hints left: the button offers an ad";
  EXPECT_EQ(r[1]["on_screen"], "rewarded");
  EXPECT_TRUE(r[2]["reward_earned"]);
  EXPECT_EQ(r[3]["value"], 1);
  EXPECT_EQ(r[4]["text"], "1");
}

TEST(AdsFlow, TheLevelCompletePanelShowsTheMediumBannerAndAWatchedAdPaysTheGemBonus) {
  // The coins are read before the level is played, so the test can check the gain without relying
  // on the starting balance.
  std::vector<json> s = {{{"cmd", "seconds"}, {"s", 1.5}}, {{"cmd", "setting"}, {"key", "CoinCounter"}}};
  winLevelOne(s);
  std::vector<json> tail = {
      {{"cmd", "object"}, {"path", "UI/Level Complete"}},
      {{"cmd", "ads"}},
      {{"cmd", "press"}, {"path", "UI/Level Complete/Panel/Bonus Button"}},
      {{"cmd", "frames"}, {"n", 2}},
      {{"cmd", "watch_ad"}},
      {{"cmd", "seconds"}, {"s", 1.5}},
      {{"cmd", "setting"}, {"key", "CoinCounter"}},
      {{"cmd", "analytics"}},
  };
  s.insert(s.end(), tail.begin(), tail.end());
  auto r = looks(runScript(s, "--level 1", "fourpaths-ads-bonus"));
  // In order: the first setting, the panel object, ads, watch_ad, the second setting and
  // analytics.
  ASSERT_EQ(r.size(), 6u) << json(r).dump();
  const int before = r[0]["value"];
  EXPECT_TRUE(r[1]["active"]);
  bool medium = false, small = false;
  // Banners are told apart by height. The last one 250 high decides medium, while a single match
  // is enough for small.
  for (const json& b : r[2]["banners"]) {
    if (b["height"] == 250) medium = b["position"] == 6;  // Center
    if (b["height"] == 50 && b["position"] == 1) small = true;
  }
  EXPECT_TRUE(medium) << r[2].dump();
  EXPECT_TRUE(small) << "the second small banner stays; the first is hidden on a win";
  EXPECT_EQ(r[3]["format"], "rewarded");
  const int gained = r[4]["value"].get<int>() - before;
  // Starting from 100 coins, a final balance of 105 to 119 passes.
  EXPECT_GE(gained, 5) << "level 1 has no diamonds: the bonus is drawn from 5 to 19";
  EXPECT_LT(gained, 20);
  EXPECT_TRUE(has(r[5]["events"], "Admob_MB_ShowCall_M_Ecpm")) << r[5].dump();
}

// Half a second after the claim the loading screen must be up with the next level's badge already
// set; 1.8 seconds later the interstitial must be showing. Closing it during the countdown has to
// fail, while watching it through succeeds and leaves the Ads setting at 1.
TEST(AdsFlow, TheThirdLevelStartShowsAnInterstitialBehindItsLoadingScreen) {
  std::vector<json> s = {
      {{"cmd", "seconds"}, {"s", 1.5}}, {{"cmd", "set"}, {"key", "Ads"}, {"value", 2}},  // as after two level starts
  };
  winLevelOne(s);
  std::vector<json> tail = {
      {{"cmd", "analytics"}},
      {{"cmd", "press"}, {"path", "UI/Level Complete/Panel/Claim Button"}},
      {{"cmd", "seconds"}, {"s", 0.5}},
      {{"cmd", "object"}, {"path", "AdsManager/InterAd_Calling/Loading"}},
      {{"cmd", "object"}, {"path", "UI/Safe Area/Level Badge/Level Text"}},
      {{"cmd", "seconds"}, {"s", 1.8}},
      {{"cmd", "ads"}},
      {{"cmd", "close_ad"}},  // the countdown is still running
      {{"cmd", "watch_ad"}},
      {{"cmd", "setting"}, {"key", "Ads"}},
      {{"cmd", "analytics"}},
  };
  s.insert(s.end(), tail.begin(), tail.end());
  auto r = looks(runScript(s, "--level 1", "fourpaths-ads-inter"));
  // The eight answers are analytics, two objects, ads, close_ad, watch_ad, setting and analytics.
  // The refused close_ad is expected, and its place in the list is fixed.
  ASSERT_EQ(r.size(), 8u) << json(r).dump();
  EXPECT_TRUE(r[1]["active"]) << "the loading screen is up";
  EXPECT_EQ(r[2]["text"], "Level 2");
  EXPECT_EQ(r[3]["on_screen"], "interstitial");
  EXPECT_FALSE(r[4]["ok"]);
  EXPECT_EQ(r[5]["format"], "interstitial");
  EXPECT_EQ(r[6]["value"], 1);
  // Only the presence of the three events is checked, not their order.
  for (const char* e : {"Admob_iAd_WillDisplay_H_Ecpm", "Admob_iAd_Displayed_H_Ecpm", "Admob_iAd_Closed_H_Ecpm"})
    EXPECT_TRUE(has(r[7]["events"], e)) << e << " in " << r[7].dump();
}

TEST(AdsFlow, ATapOnABannerOpensTheAdvertisersPageAndCloseAdTakesItDown) {
  std::vector<json> s = {
      {{"cmd", "seconds"}, {"s", 2}},
      {{"cmd", "tap_banner"}, {"index", 5}},  // only two are drawn
      {{"cmd", "tap_banner"}},
      {{"cmd", "ads"}},
      {{"cmd", "close_ad"}},
      {{"cmd", "ads"}},
  };
  // The answers are used unfiltered because looks() would drop a successful tap_banner; each index
  // is the command's position in the script.
  auto answers = runScript(s, "--level 1", "fourpaths-ads-tap");
  ASSERT_EQ(answers.size(), 6u) << json(answers).dump();
  EXPECT_FALSE(answers[1]["ok"]) << answers[1].dump();
  EXPECT_TRUE(answers[2]["opened"]) << answers[2].dump();
  EXPECT_EQ(answers[3]["on_screen"], "banner");
  EXPECT_EQ(answers[4]["format"], "banner");
  // The comparison holds for JSON null, the value expected when no ad is up.
  EXPECT_EQ(answers[5]["on_screen"], nullptr);
}

// The first look happens while the app is still in the background and must find no ad, which ties
// the ad to the return rather than to leaving.
TEST(AdsFlow, TheAppOpenAdComesWithTheReturnToTheForeground) {
  std::vector<json> s = {
      {{"cmd", "seconds"}, {"s", 1.5}},
      {{"cmd", "app"}, {"state", "background"}},
      {{"cmd", "ads"}},
      {{"cmd", "app"}, {"state", "foreground"}},
      {{"cmd", "frames"}, {"n", 2}},
      {{"cmd", "ads"}},
      {{"cmd", "watch_ad"}},
      {{"cmd", "ads"}},
  };
  auto r = looks(runScript(s, "--level 1", "fourpaths-ads-app-open"));
  // The app commands and waits are filtered out, leaving ads, ads, watch_ad and ads.
  ASSERT_EQ(r.size(), 4u) << json(r).dump();
  EXPECT_TRUE(r[0]["on_screen"].is_null());
  EXPECT_EQ(r[1]["on_screen"], "app_open");
  EXPECT_EQ(r[2]["format"], "app_open");
  EXPECT_TRUE(r[3]["on_screen"].is_null());
}

// No level is passed, so the game goes through its normal start. The scene is read once before and
// once after the answer, to show that the form holds it back and that declining releases it.
TEST(AdsFlow, AFreshStartAsksForConsentOnceAndTheAnswerOpensTheSplash) {
  std::vector<json> s = {
      {{"cmd", "frames"}, {"n", 10}},
      {{"cmd", "consent"}},
      {{"cmd", "scene"}},
      {{"cmd", "press"}, {"path", "ConsentDialog/Card/Privacy Policy"}},
      {{"cmd", "opened"}},
      {{"cmd", "consent"}, {"answer", "decline"}},
      {{"cmd", "frames"}, {"n", 2}},
      {{"cmd", "scene"}},
      {{"cmd", "setting"}, {"key", "ConsentAnswer"}},
  };
  const char* config = FP_SOURCE_DIR "/tests/data/ads/consent-sdk.json";
  auto all = runScript(s, "", "fourpaths-ads-consent", config);
  std::vector<json> r;
  // This test filters for itself because looks() leaves out consent, scene and opened. What
  // remains is consent, scene, opened, consent, scene and setting.
  for (const json& a : all)
    if (!a.value("ok", false) || a["cmd"] == "consent" || a["cmd"] == "scene" || a["cmd"] == "opened" ||
        a["cmd"] == "setting")
      r.push_back(a);
  ASSERT_EQ(r.size(), 6u) << json(r).dump();
  EXPECT_TRUE(r[0]["form"]);
  EXPECT_FALSE(r[0]["can_request_ads"]);
  EXPECT_EQ(r[1]["name"], "Startup") << "the form holds the start-up scene";
  // Comparing the whole array also proves that the press opened exactly one page.
  EXPECT_EQ(r[2]["urls"], json::array({"https://fourpaths.example/privacy"}));
  EXPECT_TRUE(r[3]["can_request_ads"]) << "a declined form is an answer too";
  EXPECT_EQ(r[4]["name"], "Splash");
  // Declining is expected to be saved as 2.
  EXPECT_EQ(r[5]["value"], 2);
}

}  // namespace
