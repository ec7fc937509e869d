// Saved progress out of its range (edited by hand, written by a broken build) is played as the
// nearest valid value: no blank level, no missing skin, no counter that overflows; and the file
// keeps what it held.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level_play/SavedKeys.h"
#include "platform/storage/SettingsStore.h"
#include "support/ObeyFilePermissions.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The level count the shipped game is configured with.
int shippedLevels() {
  std::ifstream in(FP_SOURCE_DIR "/resources/Prefebs/Managers/GameManager.json");
  json j = json::parse(in, nullptr, false);
  return j.is_discarded() ? 0 : j["object"]["components"][0].value("Max_Levels", 0);
}
const int kLevels = shippedLevels();

fs::path freshDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("fp-savedrange-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The answers of a script run; the game's log lines (printed on standard error) go to *log.
std::vector<json> play(const fs::path& dir, const std::string& script, const std::string& args, std::string* log) {
  std::ofstream(dir / "script.jsonl") << script;
  std::string cmd = std::string(FP_FOURPATHS_BIN) + " --script " + (dir / "script.jsonl").string() + " --data-dir " +
                    dir.string() + " " + args + " 2>" + (dir / "stderr.txt").string();
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  std::vector<json> answers;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line, nullptr, false));
  std::ifstream err(dir / "stderr.txt");
  std::stringstream ss;
  ss << err.rdbuf();
  *log = ss.str();
  return answers;
}

void seed(const fs::path& dir, const std::vector<std::pair<std::string, int>>& values) {
  auto store = fp::SettingsStore::open(dir / fp::kSettingsFileName);
  store->setInt("Update", 1);
  for (auto& [k, v] : values) store->setInt(k, v);
}

TEST(SavedRange, AnUnlockedLevelBeyondTheLevelsOpensANearestRealLevel) {
  struct Case {
    int saved;
    int shownLevel;
  };
  for (Case c : {Case{1000, kLevels}, Case{-5, 1}, Case{INT_MAX, kLevels}, Case{INT_MIN, 1}}) {
    SCOPED_TRACE(c.saved);
    fs::path dir = freshDir("unlock");
    seed(dir, {{"Unlock_Levels", c.saved}});
    std::string log;
    auto answers = play(dir,
                        R"({"cmd": "frames", "n": 10})" "\n"
                        R"({"cmd": "object", "path": "UI/Safe Area/Level Badge/Level Text"})" "\n",
                        "--scene GamePlay", &log);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].value("text", ""), "Level " + std::to_string(c.shownLevel));
    EXPECT_NE(log.find("Saved 'Unlock_Levels' = " + std::to_string(c.saved) + " is outside 0.." +
                       std::to_string(kLevels - 1)),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("no template"), std::string::npos) << log;
    EXPECT_EQ(fp::SettingsStore::open(dir / fp::kSettingsFileName)->getInt("Unlock_Levels"), c.saved);  // kept
    fs::remove_all(dir);
  }
}

TEST(SavedRange, SkinsAndCountersAtTheirLimitsPlayALevelWithoutMissingArtOrOverflow) {
  fs::path dir = freshDir("limits");
  seed(dir, {{"Player", INT_MAX}, {"House", INT_MAX}, {"CoinCounter", INT_MAX}, {"Coins", INT_MAX},
             {"Hint", INT_MAX}, {"Ads", INT_MAX}, {"Already_Hint", INT_MAX}});
  std::ifstream win(FP_TEST_DATA "/app/win-level-1.jsonl");
  std::stringstream script;
  script << win.rdbuf();
  std::string log;
  auto answers = play(dir, script.str(), "--level 1", &log);
  ASSERT_FALSE(answers.empty());
  EXPECT_EQ(log.find("no template"), std::string::npos) << log;
  EXPECT_EQ(log.find("no sprite"), std::string::npos) << log;
  EXPECT_NE(log.find("Saved 'Player' = 2147483647 is outside 0.."), std::string::npos) << log;
  EXPECT_NE(log.find("Saved 'House' = 2147483647 is outside 0.."), std::string::npos) << log;
  // The win paid gems onto a balance read at its limit: the result is the limit plus the reward,
  // never a wrapped negative number.
  auto store = fp::SettingsStore::open(dir / fp::kSettingsFileName);
  EXPECT_GT(store->getInt("CoinCounter"), game::kMaxGems - 1);
  fs::remove_all(dir);
}

TEST(SavedRange, TheTableGivesEveryKeyItsRange) {
  const game::SkinCounts skins{2, 3};
  using R = std::optional<std::pair<int, int>>;
  EXPECT_EQ(game::savedKeyRange("Unlock_Levels", 12, skins), R({0, 11}));
  EXPECT_EQ(game::savedKeyRange("Hint", 12, skins), R({0, game::kMaxHints}));
  EXPECT_EQ(game::savedKeyRange("Ads", 12, skins), R({0, 2}));
  EXPECT_EQ(game::savedKeyRange("Player", 12, skins), R({0, 1}));
  EXPECT_EQ(game::savedKeyRange("House", 12, skins), R({0, 2}));
  EXPECT_EQ(game::savedKeyRange("Sound", 12, skins), R({0, 1}));
  EXPECT_EQ(game::savedKeyRange("SelectHouse7", 12, skins), R({0, 1}));
  EXPECT_EQ(game::savedKeyRange("StarsLevel40", 12, skins), R({0, 3}));
  EXPECT_EQ(game::savedKeyRange("CoinCounter", 12, skins), R({0, game::kMaxGems}));
  for (const char* other : {"Player0", "Player07", "StarsLevel", "Housex", "Volume", "SelectPlayer"})
    EXPECT_EQ(game::savedKeyRange(other, 12, skins), std::nullopt) << other;
}

}  // namespace

namespace {

// A data folder this user may read but not write: the progress shows, nothing is saved, and the
// player is told once on screen. Root writes anything, so the game runs without that power then.
TEST(SavedRange, AReadOnlySaveFileShowsProgressAndTellsThePlayerOnce) {
  fs::path dir = freshDir("readonly");
  fs::path data = dir / "data";
  fs::create_directories(data);
  seed(data, {{"Unlock_Levels", 3}});
  std::ofstream(dir / "script.jsonl")
      << R"({"cmd": "frames", "n": 5})" "\n"
      << R"({"cmd": "object", "path": "Save Notice/Panel/Message"})" "\n"
      << R"({"cmd": "setting", "key": "Unlock_Levels"})" "\n"
      << R"({"cmd": "set", "key": "Hint", "value": 5})" "\n"
      << R"({"cmd": "seconds", "s": 7})" "\n"
      << R"({"cmd": "object", "path": "Save Notice"})" "\n";
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string before = [&] {
    std::ifstream in(data / fp::kSettingsFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  pid_t pid = fork();
  if (pid == 0) {
    if (!fp::test::obeyFilePermissions()) _exit(120);  // root would write the read-only file
    FILE* out = freopen((dir / "answers.txt").c_str(), "w", stdout);
    FILE* err = freopen("/dev/null", "w", stderr);
    if (!out || !err) _exit(121);
    execl(FP_FOURPATHS_BIN, FP_FOURPATHS_BIN, "--script", (dir / "script.jsonl").c_str(), "--scene", "GamePlay",
          "--data-dir", data.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  fs::permissions(data, fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 120);
  std::ifstream in(dir / "answers.txt");
  std::vector<json> answers;
  for (std::string line; std::getline(in, line);) answers.push_back(json::parse(line, nullptr, false));
  ASSERT_EQ(answers.size(), 6u);
  EXPECT_EQ(answers[1].value("active", false), true) << answers[1].dump();
  EXPECT_NE(answers[1].value("text", "").find("cannot be saved"), std::string::npos) << answers[1].dump();
  EXPECT_EQ(answers[2].value("value", 0), 3);  // the progress in the file is shown
  EXPECT_EQ(answers[3].value("ok", true), false) << answers[3].dump();
  EXPECT_EQ(answers[5].value("ok", true), false);  // shown once, then gone
  std::ifstream after(data / fp::kSettingsFileName, std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(after), {}) == before) << "the read-only file changed";
  fs::remove_all(dir);
}

}  // namespace
