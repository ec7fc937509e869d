#pragma once
// Runs the real game binary on an automation script and reads its JSON-line answers, and writes the
// finger strokes that draw a shipped level's stored solution. The command lines are built from
// fixed strings and the test's own temporary paths, so handing them to the shell is safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "support/GameWorld.h"

namespace fp::test {

/// A temporary folder named after the test and this process: other checkouts run these tests too.
inline std::filesystem::path tempDir(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
}

/// The game's answers to `script`, run as `fourpaths --script FILE args`; the script's folder is
/// made afresh and removed afterwards.
inline std::vector<nlohmann::json> runScript(const std::vector<nlohmann::json>& script, const std::string& args,
                                             const std::string& name) {
  const auto dir = tempDir(name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "script.jsonl";
  {
    std::ofstream out(file);
    for (const auto& line : script) out << line.dump() << "\n";
  }
  std::vector<nlohmann::json> answers;
  std::string cmd = FP_FOURPATHS_BIN;
  cmd.append(" --script ").append(file.string()).append(" ").append(args).append(" 2>/dev/null");
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return answers;
  std::string text;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) text.append(buf.data(), n);
  pclose(p);
  std::filesystem::remove_all(dir);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::json::parse(line, nullptr, false));
  return answers;
}

/// Strokes that draw the stored solution of shipped level `level` (tests/data/levels/solutions.json)
/// on `screen`, at a finger's pace. Canvas points are put on screen by a headless game that places
/// the level as the game does, so the strokes follow any change to where levels sit.
inline void drawSolution(std::vector<nlohmann::json>& script, int level, const std::string& screen) {
  std::ifstream in(FP_SOURCE_DIR "/tests/data/levels/solutions.json");
  const auto all = nlohmann::json::parse(in);
  GameWorld::Options o;
  o.screen = screen;
  GameWorld placed(o);
  placed.startLevel(level, 1);
  for (const auto& l : all["levels"]) {
    if (l["level"] != level) continue;
    for (const auto& w : l["walkers"]) {
      std::vector<Vec2> px;
      for (const auto& p : w["solution"]) px.push_back(placed.toScreen({p[0].get<float>(), p[1].get<float>()}));
      script.push_back({{"cmd", "down"}, {"x", px[0].x}, {"y", px[0].y}});
      for (size_t i = 1; i < px.size(); ++i) {
        const Vec2 d = px[i] - px[i - 1];
        const int steps = std::max(1, int(std::ceil(std::hypot(d.x, d.y) / 10)));
        for (int k = 1; k <= steps; ++k) {
          const Vec2 at = px[i - 1] + d * (float(k) / float(steps));
          script.push_back({{"cmd", "move"}, {"x", at.x}, {"y", at.y}});
        }
      }
      script.push_back({{"cmd", "up"}, {"x", px.back().x}, {"y", px.back().y}});
    }
  }
}

}  // namespace fp::test
