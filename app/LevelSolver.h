#pragma once
// Finds a level's solution without being told it: one path per player walker from the walker to its own
// house, such that when all set off together none meets another walker, a thief, a guard, a vehicle, an
// obstacle or a closed barrier. Walkers cannot wait, so each walker is searched over space and time (a
// space-time A* on a grid of the level, its clock being the length walked) against the level's fixed
// routes, its traffic and the walkers planned before it; the order of planning is varied until the plan
// holds. A plan counts only after the headless game has played it through the pointer and won on every
// tested screen.
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace app {

class HeadlessGame;

/// A level as the solver sees it, in level canvas units (1080 wide, centre 0,0, y up), read through the
/// engine from a loaded level.
struct SolverModel {
  struct Box {
    fp::Vec2 centre;
    fp::Vec2 half;
  };
  struct Circle {
    fp::Vec2 centre;
    float radius = 0;
  };
  struct Walker {
    std::string name;  ///< the drawer's object name
    fp::Vec2 start;    ///< where the finger goes down (the drawer)
    Box house;         ///< its own house's trigger
  };
  struct Mover {                  ///< a thief or guard on its fixed route
    std::vector<fp::Vec2> route;  ///< route[0] is reached 0.1 s after the start, the rest at walking speed
    float radius = 0;
    fp::Vec2 offset;  ///< collider centre from the walker's position
  };
  struct Road {
    float y = 0;
    float from = 0, to = 0;  ///< x where vehicles enter and where they drive to
    float stop = 0;          ///< x of the vehicle's centre where it vanishes on an obstacle (= to if none)
    /// A guard whose route ends on the road stops the traffic there once it stands: x where vehicles
    /// vanish then, and how far the guard walks before (infinity if no guard).
    float guardStop = 0;
    float guardWalk = std::numeric_limits<float>::infinity();
    float duration = 1;
    bool loop = false;
    fp::Vec2 vehicleHalf;
  };
  struct Gate {
    int group = 0;
    Box zone;
  };
  struct Screen {
    std::string name;
    float speed = 0;   ///< walking speed in canvas units per second
    float radius = 0;  ///< player walker collider radius
    fp::Vec2 offset;   ///< collider centre from the walker's position
  };

  int level = 0;
  std::vector<Walker> walkers;        ///< the player walkers, in drawer order
  std::vector<Box> walls;             ///< block the drawn line only
  std::vector<Box> hazardBoxes;       ///< crates: block the line and fail a walker
  std::vector<Circle> hazardCircles;  ///< rocks: block the line and fail a walker
  std::vector<Mover> movers;
  std::vector<Road> roads;
  std::vector<Gate> gates;
  std::vector<bool> groupHeldOpen;  ///< per group: an obstacle sits in a zone, so it never closes
  std::vector<Screen> screens;
  fp::Vec2 boundsMin{-520, -680}, boundsMax{520, 680};
};

/// Reads the level loaded in `game` (after HeadlessGame::startLevel) into a model; one screen entry.
[[nodiscard]] SolverModel readSolverModel(HeadlessGame& game, int level, std::string* error);

/// Loads level `level` (or `levelFile` in its place) on each of the tested screens and reads its model.
[[nodiscard]] SolverModel loadSolverModel(int level, const std::string& levelFile, std::string* error);

struct SolverLimits {
  double seconds = 20;     ///< wall time for the whole level
  long nodes = 3'000'000;  ///< nodes expanded over the whole level
  long nodesPerWalker = 400'000;
  float cell = 50;         ///< grid step; above the drawer's point spacing on every screen, so each corner is kept
  int verifyAttempts = 6;  ///< plans played in the game before giving up
};

/// How constrained a solved level's search was, the figure the pack's ramp is read from.
struct SolverDifficulty {
  long nodes = 0;            ///< nodes the search expanded
  float detour = 1;          ///< length walked over the straight way from each walker to its house
  float timingLength = 0;    ///< canvas units walked beyond the shortest way round what never moves
  float slackSeconds = 2;    ///< the narrowest window of timings (over the walkers) in which a walker meets
                             ///< nothing, on the first screen; 2 means timing does not matter
  float score = 0;           ///< one figure from the above and the number of walkers; higher is harder
};

struct SolverResult {
  bool solved = false;
  std::string problem;                       ///< why not solved ("no solution within the limit", ...)
  std::vector<std::vector<fp::Vec2>> paths;  ///< per player walker, canvas units
  std::vector<float> lengths;
  int diamonds = -1;                             ///< diamonds the winning play collected (on the first screen)
  std::vector<int> diamondsOn;                   ///< diamonds it collected on each of the model's screens
  SolverDifficulty difficulty;                   ///< set for a solved level
  std::vector<std::vector<fp::Vec2>> lastPaths;  ///< the last plan tried, won or not
  double seconds = 0;
  long nodes = 0;
  int plansTried = 0;     ///< plans that held in the model
  int plansRejected = 0;  ///< of those, plans the game did not win
};

/// Searches a plan in the model only (no play).
[[nodiscard]] SolverResult searchPlan(const SolverModel& model, const SolverLimits& limits, int skipPlans = 0);

/// Searches and plays each plan found on the model's screens until one wins.
[[nodiscard]] SolverResult solveLevel(const SolverModel& model, const SolverLimits& limits,
                                      const std::string& levelFile = {});

/// Measures how constrained the plan `paths` (one per player walker) is in the model; `nodes` is what the
/// search expanded to find it.
[[nodiscard]] SolverDifficulty measureDifficulty(const SolverModel& model,
                                                 const std::vector<std::vector<fp::Vec2>>& paths, long nodes);

/// The length of a polyline.
[[nodiscard]] float polylineLength(const std::vector<fp::Vec2>& points);

}  // namespace app
