#pragma once
// Plays shipped levels headless through the real pointer path: pointer down on each walker,
// drags at a finger's pace along the level's solution, pointer up; then checks the outcome.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace game {
class Level;
}

namespace app {

/// A losing play that meets a hazard: per player walker a polyline, and what must fail a walker.
struct LevelLoss {
  std::string hazard;  ///< "vehicle", "barrier", "obstacle" or "thief"
  std::vector<std::vector<fp::Vec2>> walkers;
};

/// One level's stored solution: per player walker, a polyline in level canvas units. `walkers` is the
/// play the checks make (the solver's own where it found one); `intended` is the authored way, which the
/// level's hint line shows.
struct LevelSolution {
  int level = 0;
  std::vector<std::vector<fp::Vec2>> walkers;
  std::vector<std::vector<fp::Vec2>> intended;
  std::vector<std::string> kinds;  ///< per walker its colour, as the level tool wrote it (may be empty)
  int diamonds = 0;
  /// Where the diamonds collected differ by screen (a larger walker grazes one): the count per screen.
  std::map<std::string, int> diamondsOn;
  std::vector<LevelLoss> losses;  ///< for hazard levels: plays that must lose to the hazard
  [[nodiscard]] int diamondsFor(const std::string& screen) const {
    auto it = diamondsOn.find(screen);
    return it == diamondsOn.end() ? diamonds : it->second;
  }
};

/// What one play of a level did.
struct LevelRun {
  int level = 0;
  std::string screen;
  bool wrongPath = false;
  bool won = false;
  bool lost = false;
  bool replayed = false;      ///< the same level was loaded again after the loss
  double replayDelay = 0;     ///< seconds from the decision to the replay's load
  int unlockedAfter = -1;     ///< "Unlock_Levels" after the play
  std::string rewardText;     ///< the bonus range shown on the level-complete panel
  std::string collectedText;  ///< the collected gems shown on the panel
  std::string failedOn;       ///< the tag that failed the first failing walker, if one touched it
  double simulatedSeconds = 0;
  std::string problem;  ///< empty when the play went as expected
};

/// Reads tests/data/levels/solutions.json (or another file of that form).
[[nodiscard]] std::vector<LevelSolution> loadSolutions(const std::string& file, std::string* error);

/// Plays one level on one screen profile. With wrongPath the first walker's path stops short of
/// its house, so the level must be lost and replayed one second later.
[[nodiscard]] LevelRun playLevel(const LevelSolution& solution, const std::string& screen, bool wrongPath,
                                 int maxLevels);

/// Plays the intended way (the hint line's) on one screen: it must win, whatever it collects.
[[nodiscard]] LevelRun playIntended(const LevelSolution& solution, const std::string& screen);

/// Plays losing play `index` of the level: it must be lost to its hazard and replayed a second later.
[[nodiscard]] LevelRun playLoss(const LevelSolution& solution, size_t index, const std::string& screen, int maxLevels);

/// Plays the given paths (per player walker a polyline in level canvas units) on one screen and reports
/// whether they won; `problem` is empty only for a win. With `levelFile` that file is played in place of
/// level `level` (a test level).
[[nodiscard]] LevelRun playPaths(int level, const std::vector<std::vector<fp::Vec2>>& paths, const std::string& screen,
                                 const std::string& levelFile = {});

class HeadlessGame;
/// Makes `game` load the level template in `file` as level `level`; false (and why) if it cannot be read.
bool useLevelFile(HeadlessGame& game, int level, const std::string& file, std::string* error);

/// The tags a hazard fails a walker with: "vehicle" -> "Vehical", "barrier" -> "Barrier", "obstacle" -> both
/// obstacle tags, "thief" -> "Thief"; empty for an unknown hazard.
[[nodiscard]] std::vector<std::string> hazardTags(const std::string& hazard);

/// Content faults of a level's roads, naming the road: a looping road whose pool can run dry (it
/// needs more than Anim_Duration / Delay + 1 vehicles), or one whose vehicles would face backwards
/// (the art faces right, so StartPoint must lie left of EndPoint). Empty when the roads are sound.
[[nodiscard]] std::string roadProblem(const game::Level& level);

/// The reward range text the level-complete panel must show for c diamonds, e.g. "5 - 20".
[[nodiscard]] std::string expectedRewardRange(int diamonds);

}  // namespace app
