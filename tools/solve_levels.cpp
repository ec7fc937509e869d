// Solves every shipped level without its stored solution and plays each plan found on the tested
// screens; prints one line per level: solved or not, time, nodes expanded, path lengths, and how much
// shorter than the stored solution the found one is. A level won by a path much shorter than the
// intended one is flagged. Exit status 1 if a level is unsolved or flagged.
//   solve-levels [--levels 1,5,12] [--seconds S] [--solutions FILE] [--paths]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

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
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--levels" && i + 1 < argc) {
      std::stringstream ss(argv[++i]);
      for (std::string n; std::getline(ss, n, ',');) only.insert(std::atoi(n.c_str()));
    } else if (a == "--seconds" && i + 1 < argc) {
      limits.seconds = std::atof(argv[++i]);
    } else if (a == "--paths") {
      paths = true;
    } else if (a == "--solutions" && i + 1 < argc) {
      file = argv[++i];
    } else {
      std::fprintf(stderr, "usage: solve-levels [--levels 1,5,12] [--seconds S] [--solutions FILE] [--paths]\n");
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
    float found = 0, intended = 0;
    std::string lengths;
    for (size_t w = 0; w < r.paths.size(); ++w) {
      found += r.lengths[w];
      const float mine = w < s.walkers.size() ? app::polylineLength(s.walkers[w]) : 0;
      intended += mine;
      lengths += (w ? " " : "") + std::to_string(int(r.lengths[w] + 0.5f)) + "/" + std::to_string(int(mine + 0.5f));
    }
    const float ratio = intended > 0 ? found / intended : 1;
    const bool shortcut = ratio < kMuchShorter;
    flagged += shortcut;
    std::printf("level %2d  solved    %6.2f s  %8ld nodes  lengths found/intended %s  %3.0f%% shorter%s\n", s.level,
                r.seconds, r.nodes, lengths.c_str(), 100 * (1 - ratio), shortcut ? "  FLAG: much shorter than intended" : "");
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%d levels, %d unsolved, %d flagged; %.1f s\n", levels, unsolved, flagged, wall);
  return unsolved || flagged ? 1 : 0;
}
