#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct ProcessRun {
  int status = -1;
  std::vector<nlohmann::json> answers;
};

// Runs a shell line and takes its standard output and exit status. The lines are fixed strings of
// the tests, so handing them to the shell is safe.
struct Captured {
  int status = -1;
  std::string out;
};
Captured capture(const std::string& cmd) {
  Captured c;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return c;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) c.out.append(buf.data(), n);
  c.status = WEXITSTATUS(pclose(p));
  return c;
}

// Runs the real binary and reads its JSON-line answers.
ProcessRun fourpaths(const std::string& args) {
  ProcessRun r;
  Captured c = capture(std::string(FP_FOURPATHS_BIN) + " " + args + " 2>/dev/null");
  r.status = c.status;
  std::istringstream lines(c.out);
  for (std::string line; std::getline(lines, line);) r.answers.push_back(nlohmann::json::parse(line, nullptr, false));
  return r;
}

std::string freshDataDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  return dir.string();
}

TEST(AutomationTest, AScriptWinsLevelOneAndMovesOnToLevelTwo) {
  ProcessRun r = fourpaths("--script " FP_TEST_DATA "/app/win-level-1.jsonl --level 1 --data-dir " +
                    freshDataDir("fourpaths-automation-test"));
  std::vector<nlohmann::json> answers;
  for (auto& a : r.answers)
    if (a.value("cmd", "") != "move" && a.value("cmd", "") != "frames") answers.push_back(a);
  ASSERT_EQ(answers.size(), 9u);
  EXPECT_EQ(answers[0]["text"], "Level 1");
  EXPECT_EQ(answers[4]["active"], true);  // the level-complete panel
  EXPECT_EQ(answers[5]["value"], 1);      // level 2 unlocked
  EXPECT_EQ(answers[7]["text"], "Level 2");
  EXPECT_EQ(answers[8]["ok"], false);  // the script's last line is an unknown command
  EXPECT_EQ(r.status, 1);              // so the run reports a failure
}

TEST(AutomationTest, ProgressIsKeptAcrossRunsInTheDataDirectory) {
  const std::string dir = freshDataDir("fourpaths-automation-keep");
  const std::string script = FP_TEST_DATA "/app/win-level-1.jsonl";
  fourpaths("--script " + script + " --level 1 --data-dir " + dir);
  ProcessRun second = fourpaths("--headless --frames 3 --data-dir " + dir);
  EXPECT_EQ(second.status, 0);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "settings.db"));
}

struct BadArgs {
  const char* args;
  const char* message;
};

class CommandLineTest : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CommandLineTest, BadOptionsExitWithStatusTwoAndSayWhy) {
  Captured c = capture(std::string(FP_FOURPATHS_BIN) + " " + GetParam().args + " 2>&1");
  EXPECT_EQ(c.status, 2);
  EXPECT_NE(c.out.find(GetParam().message), std::string::npos) << c.out;
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineTest,
                         ::testing::Values(BadArgs{"--bogus", "unknown option '--bogus'"},
                                           BadArgs{"--headless --frames many", "--frames expects a whole number"},
                                           BadArgs{"--level 0", "--level expects a whole number of 1 or more"},
                                           BadArgs{"--promo-base file:///etc", "--promo-base expects an http:// or https://"},
                                           BadArgs{"--headless --level 9999 --data-dir /tmp/fourpaths-level-refused",
                                                   "--level expects a level from 1 to"},
                                           BadArgs{"--frames", "--frames needs a value"},
                                           BadArgs{"--screen tiny-ish", "--screen expects WxH"},
                                           BadArgs{"--screen 10x10", "each side from 16 to 8192 pixels"},
                                           BadArgs{"--headless --frames 1 --screen 1920x1080", "--screen 1920x1080 is landscape"},
                                           BadArgs{"--screen 1081x1080", "upright only"},
                                           BadArgs{"--script /nonexistent/x.jsonl", "cannot read the script"},
                                           BadArgs{"--script /tmp", "cannot read the script /tmp: it is a directory"},
                                           BadArgs{"--headless --scene ../../outside/evil",
                                                   "--scene: the scene name '../../outside/evil' is refused"}));

TEST(AutomationTest, HelpDescribesTheOptionsAndNamesEveryScreenProfile) {
  Captured c = capture(std::string(FP_FOURPATHS_BIN) + " --help 2>&1");
  EXPECT_EQ(c.status, 0);
  for (const char* option : {"--headless", "--level", "--scene", "--screen", "--script", "--data-dir"})
    EXPECT_NE(c.out.find(option), std::string::npos) << option;
  for (const char* profile : {"1080x1920", "1080x2400", "1536x2048", "720x1280", "480x800"})
    EXPECT_NE(c.out.find(profile), std::string::npos) << profile;
}

}  // namespace

namespace {

// --frames ends a windowed run too; --verbose says once when the first frame reached the screen.
TEST(WindowTest, AWindowedRunOfNFramesLogsItsFirstPresentOnce) {
  Captured c = capture(std::string("env SDL_VIDEODRIVER=dummy ") + FP_FOURPATHS_BIN +
                       " --frames 3 --screen 480x800 --verbose --data-dir " + freshDataDir("fourpaths-window-frames") +
                       " 2>&1");
  EXPECT_EQ(c.status, 0) << c.out;
  const std::string line = "window: first frame presented at ";
  const auto first = c.out.find(line);
  ASSERT_NE(first, std::string::npos) << c.out;
  EXPECT_EQ(c.out.find(line, first + 1), std::string::npos) << "logged more than once:\n" << c.out;
  EXPECT_NE(c.out.find(" ms after the run began", first), std::string::npos) << c.out;
}

// The window's first frame runs one frame period, like a headless frame, and draws the same pixels.
// (Later window frames run on real time, so only the first is comparable.)
TEST(WindowTest, TheWindowsFirstFrameIsTheHeadlessOne) {
  const std::string dir = freshDataDir("fourpaths-window-first");
  const std::string shot = dir + "-window.png", headlessShot = dir + "-headless.png";
  Captured w = capture(std::string("env SDL_VIDEODRIVER=dummy ") + FP_FOURPATHS_BIN +
                       " --frames 1 --scene Menu --screen 480x800 --data-dir " + dir + " --screenshot " + shot + " 2>&1");
  ASSERT_EQ(w.status, 0) << w.out;
  Captured h = capture(std::string(FP_FOURPATHS_BIN) + " --headless --frames 1 --scene Menu --screen 480x800 --data-dir " + dir +
                       "-h --screenshot " + headlessShot + " 2>&1");
  ASSERT_EQ(h.status, 0) << h.out;
  auto bytes = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string windowPng = bytes(shot);
  EXPECT_FALSE(windowPng.empty());
  EXPECT_TRUE(windowPng == bytes(headlessShot)) << "the window drew another first frame than headless";
}

TEST(WindowTest, WithoutADisplayTheGameSaysSoAndPointsToTheHeadlessOptions) {
  Captured c = capture(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + FP_FOURPATHS_BIN +
                       " --level 1 --data-dir " + freshDataDir("fourpaths-no-display") + " 2>&1");
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.out.find("cannot open the game's window"), std::string::npos) << c.out;
  EXPECT_NE(c.out.find("./play --headless"), std::string::npos) << c.out;  // the command a README reader has
}

}  // namespace
