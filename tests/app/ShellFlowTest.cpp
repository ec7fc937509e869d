/*
 * Plays the game's screens from start to shop by handing it lists of JSON commands and comparing
 * what it answers. A test builds its list, runs it with runScript on a data folder emptied
 * beforehand, and reads the answers by position, in most cases after plain acknowledgements are
 * filtered out. The positions follow the order of the reporting commands, so adding or removing
 * one shifts the expectations after it. The waits between commands must outlast the splash and
 * loading screens, or the next command meets the wrong scene.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "game/app_shell/StoreLinks.h"
#include "platform/device/Device.h"
#include "support/ScriptRun.h"

namespace {

using nlohmann::json;

using fp::test::runScript;
using fp::test::tempDir;

// Deletes what an earlier run left under the same name, since saved progress or coins would change
// what the next script finds. Clearing at the start also covers a run that stopped at a failed
// assertion before its own cleanup.
std::string freshDataDir(const char* name) {
  auto dir = tempDir(name);
  std::filesystem::remove_all(dir);
  return dir.string();
}

// The flows play on a small phone screen (half of 1080x1920) to keep the drawing cheap.
constexpr const char* kScreen = "--screen 540x960 ";

// A finger drawing a level's solution on that screen.
void drawSolution(std::vector<json>& script, int level) { fp::test::drawSolution(script, level, "540x960"); }

// Answers of the commands that report something, in order.
std::vector<json> reports(const std::vector<json>& answers) {
  std::vector<json> out;
  // Every answer must be a JSON object, because value() throws on anything else.
  for (const json& a : answers) {
    const std::string c = a.value("cmd", "");
    // An answer without an "ok" field counts as failed too. The extra entry breaks the size check
    // in the calling test, so a refused press cannot pass unnoticed.
    if (!a.value("ok", false)) out.push_back(a);  // a failure always shows
    else if (c == "scene" || c == "object" || c == "setting" || c == "buttons") out.push_back(a);
  }
  return out;
}

// Unlock_Levels counts from zero: the value 2 opens levels 1 to 3 and leaves level 4 locked.
// Winning level 3 raises it to 3, which is why level 4 can follow.
TEST(ShellFlowTest, StartSplashMenuLevelThreeWinNextLevelHomeAndBackToTheMenu) {
  const std::string levelText = "UI/Safe Area/Level Badge/Level Text";
  const std::string page = "Menu Canvas/Level Panel/Panel/Pages/Page 1/";
  std::vector<json> s = {
      {{"cmd", "scene"}},
      {{"cmd", "set"}, {"key", "Unlock_Levels"}, {"value", 2}},
      {{"cmd", "frames"}, {"n", 8}},  // the consent service answers twice, 0.05 s each
      {{"cmd", "scene"}},
      {{"cmd", "seconds"}, {"s", 4.2}},
      {{"cmd", "scene"}},
      {{"cmd", "press"}, {"path", "Menu Canvas/Safe Area/Levels Button"}},
      {{"cmd", "object"}, {"path", page + "Level 3/Label"}},
      {{"cmd", "object"}, {"path", page + "Level 4/Lock"}},
      {{"cmd", "press"}, {"path", page + "Level 3"}},
      {{"cmd", "scene"}},
      {{"cmd", "seconds"}, {"s", 2.2}},
      {{"cmd", "scene"}},
      {{"cmd", "frames"}, {"n", 12}},
      {{"cmd", "object"}, {"path", levelText}},
  };
  // The drawing has to come after level 3 is on screen and before the wait for the results, so the
  // script is built in two lists around it.
  drawSolution(s, 3);
  std::vector<json> tail = {
      {{"cmd", "seconds"}, {"s", 4}},
      {{"cmd", "object"}, {"path", "UI/Level Complete"}},
      {{"cmd", "back"}},  // the results wait for the player's choice: the back key does nothing
      {{"cmd", "frames"}, {"n", 2}},
      {{"cmd", "scene"}},
      {{"cmd", "press"}, {"path", "UI/Level Complete/Panel/Claim Button"}},
      {{"cmd", "seconds"}, {"s", 2}},
      {{"cmd", "object"}, {"path", levelText}},
      {{"cmd", "press"}, {"path", "UI/Safe Area/Home Button"}},
      {{"cmd", "scene"}},
      {{"cmd", "seconds"}, {"s", 2.2}},
      {{"cmd", "scene"}},
      {{"cmd", "setting"}, {"key", "Unlock_Levels"}},
  };
  s.insert(s.end(), tail.begin(), tail.end());
  const std::string data = freshDataDir("fourpaths-shell-flow");
  // The parentheses make a std::string first; without them two C strings would be added, which
  // does not compile.
  std::vector<json> r = reports(runScript(s, kScreen + ("--data-dir " + data), "fourpaths-shell-flow-script"));
  // Eight reports come from the first list and six from the tail. This must stop the test on a
  // mismatch, since the indices below would be shifted or out of range.
  ASSERT_EQ(r.size(), 14u) << json(r).dump();
  EXPECT_EQ(r[0]["name"], "Startup");
  EXPECT_EQ(r[1]["name"], "Splash");
  EXPECT_EQ(r[2]["name"], "Menu");
  EXPECT_EQ(r[3]["text"], "LV 3");
  EXPECT_EQ(r[4]["active"], true);  // level 4 is still locked
  EXPECT_EQ(r[5]["name"], "Loading");
  EXPECT_EQ(r[6]["name"], "GamePlay");
  EXPECT_EQ(r[7]["text"], "Level 3");
  EXPECT_EQ(r[8]["active"], true);  // won
  EXPECT_EQ(r[9]["name"], "GamePlay");
  EXPECT_EQ(r[10]["text"], "Level 4");
  EXPECT_EQ(r[11]["name"], "Loading");
  EXPECT_EQ(r[12]["name"], "Menu");
  EXPECT_EQ(r[13]["value"], 3);

  // Closing the game loses nothing: the next start finds the progress as it was left.
  std::vector<json> again = reports(runScript({{{"cmd", "setting"}, {"key", "Unlock_Levels"}}}, "--data-dir " + data,
                                              "fourpaths-shell-flow-again"));
  // The folder is removed only now because the second run reads the progress the first one saved.
  std::filesystem::remove_all(data);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]["value"], 3);
}

TEST(ShellFlowTest, TheBackKeyInALevelReturnsToTheMenuThroughTheLoadingScreen) {
  std::vector<json> s = {
      {{"cmd", "frames"}, {"n", 5}},
      {{"cmd", "back"}},
      {{"cmd", "scene"}},
      {{"cmd", "back"}},  // a second press on the loading screen changes nothing
      {{"cmd", "seconds"}, {"s", 2.2}},
      {{"cmd", "scene"}},
      {{"cmd", "buttons"}},
  };
  const std::string data = freshDataDir("fourpaths-shell-back");
  std::vector<json> r = reports(runScript(s, kScreen + ("--level 2 --data-dir " + data), "fourpaths-shell-back-script"));
  std::filesystem::remove_all(data);
  // Two scenes and one button list. Both back presses must also be answered with ok, even the one
  // that changes nothing: a refusal would make a fourth entry.
  ASSERT_EQ(r.size(), 3u) << json(r).dump();
  EXPECT_EQ(r[0]["name"], "Loading");
  EXPECT_EQ(r[1]["name"], "Menu");
  const auto paths = r[2]["paths"].get<std::vector<std::string>>();
  EXPECT_NE(std::find(paths.begin(), paths.end(), "Menu Canvas/Safe Area/Play Button"), paths.end()) << r[2].dump();
}

TEST(ShellFlowTest, TheMenusLinksOpenTheStorePageTheMakersPageAndThePolicyPage) {
  const std::string row = "Menu Canvas/Safe Area/";
  std::vector<json> s = {
      {{"cmd", "frames"}, {"n", 3}},
      {{"cmd", "press"}, {"path", row + "Rate Button"}},
      {{"cmd", "press"}, {"path", row + "More Games Button"}},
      {{"cmd", "press"}, {"path", row + "Privacy Button"}},
      {{"cmd", "opened"}},
  };
  const std::string data = freshDataDir("fourpaths-shell-links");
  // The answers stay unfiltered here, as reports() would drop a successful "opened".
  std::vector<json> answers = runScript(s, kScreen + ("--scene Menu --data-dir " + data), "fourpaths-shell-links-script");
  std::filesystem::remove_all(data);
  ASSERT_FALSE(answers.empty());
  // This holds only while "opened" is the script's last command; it lists the links of all three
  // presses in order.
  const json& opened = answers.back();
  ASSERT_EQ(opened.value("cmd", ""), "opened") << json(answers).dump();
  const auto urls = opened["urls"].get<std::vector<std::string>>();
  ASSERT_EQ(urls.size(), 3u) << opened.dump();
  EXPECT_EQ(urls[0], game::appStorePage());
  // Checks the address's ending against the package id separately, so the store link must name
  // this very app.
  EXPECT_EQ(urls[0].substr(urls[0].size() - fp::Device::packageId().size()), fp::Device::packageId());
  EXPECT_EQ(urls[1], game::developerPage());
  EXPECT_EQ(urls[2], game::privacyPolicyPage());
}

}  // namespace

// One spin costs 100 coins, so 150 pay for the first and leave 50, too few for another. The later
// steps depend on that first spin winning skin 2, which is then selected and looked for in level
// 1.
TEST(ShellFlowTest, MenuShopSpinSelectHomeAndTheWonSkinWalksInTheNextLevel) {
  const std::string wheel = "UI/Safe Area/Walker Wheel";
  std::vector<json> s = {
      {{"cmd", "set"}, {"key", "CoinCounter"}, {"value", 150}},
      {{"cmd", "seconds"}, {"s", 4.3}},
      {{"cmd", "scene"}},
      {{"cmd", "press"}, {"path", "Menu Canvas/Safe Area/Shop Button"}},
      {{"cmd", "seconds"}, {"s", 2.2}},
      {{"cmd", "scene"}},
      {{"cmd", "spin"}, {"path", wheel}},
      {{"cmd", "spin"}, {"path", wheel}},  // 50 coins left: no second spin
      {{"cmd", "press"}, {"path", "UI/Safe Area/Items/Walker Grid/Walker 2"}},
      {{"cmd", "setting"}, {"key", "Player"}},
      {{"cmd", "press"}, {"path", "UI/Safe Area/Home Button"}},
      {{"cmd", "seconds"}, {"s", 2.2}},
      {{"cmd", "scene"}},
      {{"cmd", "press"}, {"path", "Menu Canvas/Safe Area/Play Button"}},
      {{"cmd", "seconds"}, {"s", 2.4}},
      {{"cmd", "scene"}},
      {{"cmd", "object"}, {"path", "LevelParent/Level 1/Green Drawer/Green- Character 2"}},
  };
  std::vector<json> r;
  // Filters by itself because reports() leaves out successful spins, and both spin answers are
  // needed.
  for (const json& a : runScript(s, kScreen + ("--data-dir " + freshDataDir("fourpaths-shop-flow")), "fourpaths-shop-flow-script"))
    if (!a.value("ok", false) || a["cmd"] == "scene" || a["cmd"] == "spin" || a["cmd"] == "setting" || a["cmd"] == "object")
      r.push_back(a);
  ASSERT_EQ(r.size(), 8u) << json(r).dump();
  EXPECT_EQ(r[0]["name"], "Menu");
  EXPECT_EQ(r[1]["name"], "Shop");
  // Prizes are numbered from 1, and 0 means none was won, as in the refused spin below. The saved
  // "Player" value counts from 0, so skin 2 is stored as 1.
  EXPECT_EQ(r[2]["won"], 2);
  EXPECT_EQ(r[2]["ended"], true);
  EXPECT_EQ(r[2]["coins"], 50);
  EXPECT_EQ(r[3]["spun"], false);
  EXPECT_EQ(r[3]["won"], 0);
  EXPECT_EQ(r[4]["value"], 1);  // skin 2 selected
  EXPECT_EQ(r[5]["name"], "Menu");
  EXPECT_EQ(r[6]["name"], "GamePlay");
  EXPECT_EQ(r[7]["active"], true) << "the green walker wears skin 2";
}
