// Plays every shipped level headless on the tested screens, once with its solution, once with its
// intended way (the hint line) where that differs, once with a wrong path and once per losing play that
// meets a hazard, and prints one line per play. Exit status 1 if any play went
// wrong.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/LevelValidator.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
  std::string file = argc > 1 ? argv[1] : std::string(FP_SOURCE_DIR) + "/tests/data/levels/solutions.json";
  fp::log::setPrintLevel(fp::LogLevel::Error);
  std::string error;
  auto solutions = app::loadSolutions(file, &error);
  if (solutions.empty()) {
    std::fprintf(stderr, "validate-levels: %s\n", error.empty() ? "no levels" : error.c_str());
    return 2;
  }
  const int maxLevels = int(solutions.size());
  int bad = 0, plays = 0;
  double simulated = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (const char* screen : {"1080x1920", "1080x2400", "1536x2048"})
    for (auto& s : solutions) {
      auto report = [&](const app::LevelRun& r, const std::string& what) {
        ++plays;
        simulated += r.simulatedSeconds;
        bad += !r.problem.empty();
        std::printf("level %2d  %-9s  %-16s  %s\n", s.level, screen, what.c_str(),
                    r.problem.empty() ? "ok" : r.problem.c_str());
      };
      for (bool wrong : {false, true})
        report(app::playLevel(s, screen, wrong, maxLevels), wrong ? "wrong" : "solution");
      if (s.intended != s.walkers) report(app::playIntended(s, screen), "intended (hint)");
      for (size_t i = 0; i < s.losses.size(); ++i)
        report(app::playLoss(s, i, screen, maxLevels), "lose: " + s.losses[i].hazard);
    }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%d levels, %d plays, %d wrong; %.1f simulated s in %.2f wall s (%.0fx)\n", maxLevels, plays, bad,
              simulated, wall, simulated / wall);
  return bad ? 1 : 0;
}
