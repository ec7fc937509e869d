// Hazard costs: one frame of the busiest shipped level while its traffic runs (physics step,
// tweens, contact dispatch, no drawing) against the same level with its roads taken out; and the
// headless validation of every shipped level, in simulated seconds per wall-clock second.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeindex>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/LevelValidator.h"
#include "game/hazards/Road.h"
#include "game/level_play/Level.h"
#include "platform/core/Log.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "support/GameWorld.h"

namespace {

std::string levelFile(int n) { return FP_SOURCE_DIR "/resources/Prefebs/Levels/" + std::to_string(n) + ".json"; }

// Vehicles in a level's pools: the sum of its roads' Total_vehicals.
int vehiclesIn(const nlohmann::json& o) {
  int n = 0;
  for (auto& c : o.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "Road") n += c.value("Total_vehicals", 1);
  for (auto& ch : o.value("children", nlohmann::json::array())) n += vehiclesIn(ch);
  return n;
}

// The shipped level with the most vehicles (the first of equals).
int busiestLevel() {
  int best = 0, most = -1;
  for (int n = 1; std::filesystem::exists(levelFile(n)); ++n) {
    std::ifstream in(levelFile(n));
    const int v = vehiclesIn(nlohmann::json::parse(in)["object"]);
    if (v > most) best = n, most = v;
  }
  return best;
}

// The level's template without its roads (and without the level's list of them).
nlohmann::json withoutRoads(nlohmann::json j) {
  auto& root = j["object"];
  auto& kids = root["children"];
  for (auto it = kids.begin(); it != kids.end();) {
    bool road = false;
    for (auto& c : it->value("components", nlohmann::json::array())) road |= c.value("type", "") == "Road";
    it = road ? kids.erase(it) : it + 1;
  }
  for (auto& c : root["components"])
    if (c.value("type", "") == "Level") c.erase("_road");
  return j;
}

void trafficFrame(benchmark::State& state, bool roads) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  const int n = busiestLevel();
  fp::test::GameWorld w;
  if (!roads) {
    std::ifstream in(levelFile(n));
    std::vector<std::string> errors;
    auto proto = fp::Prototype::parseText(withoutRoads(nlohmann::json::parse(in)).dump(), "level without roads",
                                          w.engine().resources(), errors);
    w.engine().resources().cache()[{std::type_index(typeid(fp::Prototype)), "Prefebs/Levels/" + std::to_string(n)}] =
        proto;
  }
  w.startLevel(n);
  w.seconds(3);  // looping roads fill up
  for (auto _ : state) w.frames(1);
  state.counters["level"] = n;
  int launches = 0;  // proof that the traffic ran: vehicles sent while the frames were timed, and before
  for (auto& r : w.level()->_road)
    if (r) launches += r->launches();
  state.counters["launches"] = launches;
}

void BM_TrafficFrame(benchmark::State& state) { trafficFrame(state, true); }
void BM_TrafficFrameWithoutRoads(benchmark::State& state) { trafficFrame(state, false); }
BENCHMARK(BM_TrafficFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TrafficFrameWithoutRoads)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Every shipped level on the three screens: solution, wrong path and the losing plays, as
// validate-levels plays them. Counters: simulated seconds per wall second, levels, plays.
void BM_ValidateAllLevels(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  std::string error;
  auto solutions = app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error);
  const int maxLevels = int(solutions.size());
  double simulated = 0, wall = 0;
  int plays = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (const char* screen : {"1080x1920", "1080x2400", "1536x2048"})
      for (const auto& s : solutions) {
        for (bool wrong : {false, true}) simulated += app::playLevel(s, screen, wrong, maxLevels).simulatedSeconds;
        for (size_t i = 0; i < s.losses.size(); ++i)
          simulated += app::playLoss(s, i, screen, maxLevels).simulatedSeconds;
        plays += 2 + int(s.losses.size());
      }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["speedup"] = simulated / wall;
  state.counters["levels"] = maxLevels;
  state.counters["plays"] = double(plays) / double(state.iterations());
}
BENCHMARK(BM_ValidateAllLevels)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
