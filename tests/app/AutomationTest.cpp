#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "platform/render/Texture.h"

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

// A saved PNG as 8-bit RGBA rows, top row first.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
};

Picture decode(const std::string& bytes) {
  Picture p;
  auto texture = fp::Texture::fromEncoded(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!texture) return p;
  SDL_Surface* s = texture->surface();
  p.w = s->w;
  p.h = s->h;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint32 px = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
      Uint8 r = 0, g = 0, b = 0, a = 0;
      SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
      p.rgba.insert(p.rgba.end(), {r, g, b, a});
    }
  return p;
}

// The window's first frame runs one frame period, like a headless frame. Drawn as the whole
// logical frame (FP_WINDOW_SCALE=logical) it is the headless frame byte for byte; by default it is
// drawn at the window's own pixel size (a screenshot of it too): the same picture, smaller.
// (Later window frames run on real time, so only the first is comparable.)
TEST(WindowTest, TheWindowsFirstFrameIsTheHeadlessOne) {
  const std::string dir = freshDataDir("fourpaths-window-first");
  const std::string shot = dir + "-window.png", logicalShot = dir + "-logical.png", headlessShot = dir + "-headless.png";
  const std::string window = std::string(FP_FOURPATHS_BIN) + " --frames 1 --scene Menu --screen 480x800 --data-dir ";
  Captured w = capture("env SDL_VIDEODRIVER=dummy " + window + dir + " --screenshot " + shot + " 2>&1");
  ASSERT_EQ(w.status, 0) << w.out;
  Captured l = capture("env SDL_VIDEODRIVER=dummy FP_WINDOW_SCALE=logical " + window + dir + "-l --screenshot " +
                       logicalShot + " 2>&1");
  ASSERT_EQ(l.status, 0) << l.out;
  Captured h = capture(std::string(FP_FOURPATHS_BIN) + " --headless --frames 1 --scene Menu --screen 480x800 --data-dir " + dir +
                       "-h --screenshot " + headlessShot + " 2>&1");
  ASSERT_EQ(h.status, 0) << h.out;
  auto bytes = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string logicalPng = bytes(logicalShot);
  EXPECT_FALSE(logicalPng.empty());
  EXPECT_TRUE(logicalPng == bytes(headlessShot)) << "the window drew another first frame than headless";

  // The dummy display's desktop is 1024x768: the window, fitted to 90 % of it, is 415x691 pixels.
  const Picture small = decode(bytes(shot)), full = decode(bytes(headlessShot));
  ASSERT_EQ(full.w, 480);
  ASSERT_EQ(small.w, 415);
  ASSERT_EQ(small.h, 691);
  // Each window pixel against the headless pixel under its centre: alike but for edges.
  double total = 0;
  for (int y = 0; y < small.h; ++y)
    for (int x = 0; x < small.w; ++x) {
      const int fx = std::min(full.w - 1, static_cast<int>((x + 0.5) * full.w / small.w));
      const int fy = std::min(full.h - 1, static_cast<int>((y + 0.5) * full.h / small.h));
      for (int k = 0; k < 3; ++k)
        total += std::abs(small.rgba[static_cast<std::size_t>((y * small.w + x) * 4 + k)] -
                          full.rgba[static_cast<std::size_t>((fy * full.w + fx) * 4 + k)]);
    }
  EXPECT_LT(total / (small.w * small.h * 3.0), 6.0) << "the window's frame is not the headless picture shrunk";
}

TEST(WindowTest, WithoutADisplayTheGameSaysSoAndPointsToTheHeadlessOptions) {
  Captured c = capture(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + FP_FOURPATHS_BIN +
                       " --level 1 --data-dir " + freshDataDir("fourpaths-no-display") + " 2>&1");
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.out.find("cannot open the game's window"), std::string::npos) << c.out;
  EXPECT_NE(c.out.find("./play --headless"), std::string::npos) << c.out;  // the command a README reader has
}

}  // namespace
