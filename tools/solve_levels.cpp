// Solves every shipped level without its stored solution and plays each plan found on the tested
// screens; prints one line per level: solved or not, time, nodes expanded, path lengths, and how much
// shorter than the intended way (the hint line's) the found one is, and a difficulty figure (how
// constrained the search was: nodes, detour, timing slack). A level won by a path much shorter than the
// intended one is flagged. --write FILE saves the solutions found in the form of solutions.json.
// Exit status 1 if a level is unsolved or flagged.
//   solve-levels [--levels 1,5,12] [--seconds S] [--solutions FILE] [--paths] [--write FILE]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/LevelSolver.h"
#include "app/LevelValidator.h"
#include "platform/core/Log.h"

namespace {
constexpr float kMuchShorter = 0.6f;  // found / intended below this: the level can be won by a shortcut
}

int main(int argc, char** argv) {
  std::string file = std::string(FP_SOURCE_DIR) + "/tests/data/levels/solutions.json";
  std::set<int> only;
  app::SolverLimits limits;
  bool paths = false;
  std::string writeTo;
  nlohmann::json written = {{"levels", nlohmann::json::array()}};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--levels" && i + 1 < argc) {
      std::stringstream ss(argv[++i]);
      for (std::string n; std::getline(ss, n, ',');) only.insert(std::atoi(n.c_str()));
    } else if (a == "--seconds" && i + 1 < argc) {
      limits.seconds = std::atof(argv[++i]);
    } else if (a == "--write" && i + 1 < argc) {
      writeTo = argv[++i];
    } else if (a == "--paths") {
      paths = true;
    } else if (a == "--solutions" && i + 1 < argc) {
      file = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: solve-levels [--levels 1,5,12] [--seconds S] [--solutions FILE] [--paths] [--write FILE]\n");
      return 2;
    }
  }
  fp::log::setPrintLevel(fp::LogLevel::Error);
  std::string error;
  auto solutions = app::loadSolutions(file, &error);
  if (solutions.empty()) {
    std::fprintf(stderr, "solve-levels: %s\n", error.empty() ? "no levels" : error.c_str());
    return 2;
  }
  int unsolved = 0, flagged = 0, levels = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto& s : solutions) {
    if (!only.empty() && !only.count(s.level)) continue;
    ++levels;
    std::string why;
    app::SolverModel model = app::loadSolverModel(s.level, {}, &why);
    if (!why.empty()) {
      std::printf("level %2d  cannot be read: %s\n", s.level, why.c_str());
      ++unsolved;
      continue;
    }
    app::SolverResult r = app::solveLevel(model, limits);
    if (paths)
      for (auto& p : r.lastPaths) {
        std::printf("          path");
        for (auto q : p) std::printf(" [%.0f,%.0f]", q.x, q.y);
        std::printf("\n");
      }
    if (!r.solved) {
      ++unsolved;
      std::printf("level %2d  UNSOLVED  %6.2f s  %8ld nodes  %s\n", s.level, r.seconds, r.nodes, r.problem.c_str());
      continue;
    }
    // The solver's own solutions in the stored form, beside the intended ways (the hint lines), with the
    // diamonds they collect (per screen where the screens differ) and the stored losses.
    nlohmann::json entry = {{"level", s.level}, {"walkers", nlohmann::json::array()}};
    const bool sameEverywhere = std::all_of(r.diamondsOn.begin(), r.diamondsOn.end(),
                                            [&](int d) { return d == r.diamonds; });
    if (sameEverywhere) {
      entry["diamonds"] = r.diamonds;
    } else {
      entry["diamonds"] = nlohmann::json::object();
      for (size_t k = 0; k < r.diamondsOn.size() && k < model.screens.size(); ++k)
        entry["diamonds"][model.screens[k].name] = r.diamondsOn[k];
    }
    auto points = [](const std::vector<fp::Vec2>& p) {
      nlohmann::json pts = nlohmann::json::array();
      for (auto q : p) pts.push_back({std::lround(q.x), std::lround(q.y)});
      return pts;
    };
    for (size_t w = 0; w < r.paths.size(); ++w) {
      nlohmann::json walker = {{"solution", points(r.paths[w])}};
      if (w < s.kinds.size() && !s.kinds[w].empty()) walker["kind"] = s.kinds[w];
      if (w < s.intended.size()) walker["intended"] = points(s.intended[w]);
      entry["walkers"].push_back(walker);
    }
    if (!s.losses.empty()) {
      entry["losses"] = nlohmann::json::array();
      for (auto& loss : s.losses) {
        nlohmann::json ws = nlohmann::json::array();
        for (auto& w : loss.walkers) {
          nlohmann::json pts = nlohmann::json::array();
          for (auto q : w) pts.push_back({std::lround(q.x), std::lround(q.y)});
          ws.push_back(pts);
        }
        entry["losses"].push_back({{"hazard", loss.hazard}, {"walkers", ws}});
      }
    }
    written["levels"].push_back(entry);
    float found = 0, intended = 0;
    std::string lengths;
    for (size_t w = 0; w < r.paths.size(); ++w) {
      found += r.lengths[w];
      const float mine = w < s.intended.size() ? app::polylineLength(s.intended[w]) : 0;
      intended += mine;
      if (w) lengths += ' ';
      lengths.append(std::to_string(int(r.lengths[w] + 0.5f))).append("/").append(std::to_string(int(mine + 0.5f)));
    }
    const float ratio = intended > 0 ? found / intended : 1;
    const bool shortcut = ratio < kMuchShorter;
    flagged += shortcut;
    const app::SolverDifficulty& d = r.difficulty;
    std::printf(
        "level %2d  solved    %6.2f s  %8ld nodes  difficulty %4.1f (detour %.2f, timing %4.0f, slack %.2f s)  "
        "lengths found/intended %s  %3.0f%% shorter%s%s\n",
        s.level, r.seconds, r.nodes, d.score, d.detour, d.timingLength, d.slackSeconds, lengths.c_str(),
        100 * (1 - ratio), shortcut ? "  FLAG: much shorter than intended" : "",
        sameEverywhere ? "" : "  (diamonds differ by screen)");
  }
  if (!writeTo.empty()) {
    std::ofstream out(writeTo);
    out << written.dump(1) << "\n";
    if (!out) {
      std::fprintf(stderr, "solve-levels: cannot write %s\n", writeTo.c_str());
      return 2;
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%d levels, %d unsolved, %d flagged; %.1f s\n", levels, unsolved, flagged, wall);
  return unsolved || flagged ? 1 : 0;
}
