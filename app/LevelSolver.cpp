#include "app/LevelSolver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <queue>
#include <set>
#include <tuple>
#include <unordered_set>

#include "app/HeadlessGame.h"
#include "app/LevelValidator.h"
#include "game/hazards/Barrier.h"
#include "game/hazards/BarrierList.h"
#include "game/hazards/Road.h"
#include "game/hazards/Vehical.h"
#include "game/level_play/Character.h"
#include "game/level_play/Level.h"
#include "game/level_play/PathCreater.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"

namespace app {
namespace {

using fp::Vec2;
using Clock = std::chrono::steady_clock;

const char* const kScreens[] = {"1080x1920", "1080x2400", "1536x2048"};

// Margins in canvas units: the finger's line keeps off walls by a little, a walker keeps off what fails
// it by more (the drawer thins points and the walker cuts the corners between them).
constexpr float kLineMargin = 8;
constexpr float kHazardMargin = 10;
constexpr float kWalkerMargin = 14;
constexpr float kVehicleMargin = 16;
constexpr float kGateMargin = 25;      // walked length by which walkers through one barrier group overlap
constexpr float kFirstSegment = 0.1f;  // seconds from the start to the first path point
constexpr float kSlackCap = 2;         // seconds of timing slack beyond which timing does not matter

struct Frame {
  const fp::Transform* level;
  float canvasPerWorld;
  Vec2 point(fp::Vec3 world) const { return level->inverseTransformPoint(world).xy(); }
  float scale(const fp::SceneObject& o) const {
    fp::Vec3 s = o.transform().lossyScale();
    return std::max(std::fabs(s.x), std::fabs(s.y)) * canvasPerWorld;
  }
};

SolverModel::Box boxOf(const Frame& f, const fp::BoxCollider2D& b) {
  const float s = f.scale(b.object());
  return {f.point(b.object().transform().transformPoint({b.offset().x, b.offset().y, 0})),
          Vec2{b.size().x, b.size().y} * (0.5f * s)};
}

float boxDistance(const SolverModel::Box& b, Vec2 p) {
  const float dx = std::max(0.0f, std::fabs(p.x - b.centre.x) - b.half.x);
  const float dy = std::max(0.0f, std::fabs(p.y - b.centre.y) - b.half.y);
  return std::sqrt(dx * dx + dy * dy);
}

bool inside(const SolverModel::Box& b, Vec2 p, float shrink = 0) {
  return std::fabs(p.x - b.centre.x) < b.half.x - shrink && std::fabs(p.y - b.centre.y) < b.half.y - shrink;
}

Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// A walker's position after walking `d` along its polyline; it stands at the end afterwards.
Vec2 along(const std::vector<Vec2>& pts, const std::vector<float>& cum, float d) {
  if (d <= 0) return pts.front();
  if (d >= cum.back()) return pts.back();
  const size_t i = size_t(std::upper_bound(cum.begin(), cum.end(), d) - cum.begin());
  const float seg = cum[i] - cum[i - 1];
  return lerp(pts[i - 1], pts[i], seg > 0 ? (d - cum[i - 1]) / seg : 0);
}

std::vector<float> cumulative(const std::vector<Vec2>& pts) {
  std::vector<float> cum(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) cum[i] = cum[i - 1] + Vec2::distance(pts[i - 1], pts[i]);
  return cum;
}

}  // namespace

float polylineLength(const std::vector<Vec2>& points) {
  auto c = cumulative(points);
  return c.empty() ? 0 : c.back();
}

SolverModel readSolverModel(HeadlessGame& game, int levelNo, std::string* error) {
  SolverModel m;
  m.level = levelNo;
  game::Level* level = game.level();
  if (!level) {
    if (error) *error = "the level did not load";
    return m;
  }
  const fp::Vec3 ls = level->transform().lossyScale();
  Frame f{&level->transform(), ls.x != 0 ? 1.0f / std::fabs(ls.x) : 1.0f};

  std::vector<const fp::BoxCollider2D*> houses;
  for (auto& h : level->Houses) houses.push_back(h.get());
  fp::SceneObject& root = level->object();
  for (auto* b : root.getComponentsInChildren<fp::BoxCollider2D>()) {
    const fp::SceneObject& o = b->object();
    if (std::find(houses.begin(), houses.end(), b) != houses.end() || o.getComponent<game::Character>() ||
        o.layer() == 2 || !b->enabled())
      continue;
    if (o.tag() == "Obstacles" || o.tag() == "RemoveObs")
      m.hazardBoxes.push_back(boxOf(f, *b));
    else if (!b->isTrigger())
      m.walls.push_back(boxOf(f, *b));
  }
  for (auto* c : root.getComponentsInChildren<fp::CircleCollider2D>()) {
    const fp::SceneObject& o = c->object();
    if (o.getComponent<game::Character>() || o.layer() == 2 || !c->enabled()) continue;
    const float s = f.scale(o);
    SolverModel::Circle circle{f.point(o.transform().transformPoint({c->offset().x, c->offset().y, 0})),
                               c->radius() * s};
    if (o.tag() == "Obstacles" || o.tag() == "RemoveObs")
      m.hazardCircles.push_back(circle);
    else if (!c->isTrigger())
      m.walls.push_back({circle.centre, {circle.radius, circle.radius}});
  }

  SolverModel::Screen screen;
  screen.speed = 3 * f.canvasPerWorld;
  for (auto* d : root.getComponentsInChildren<game::PathCreater>()) {
    game::Character* c = d->Character.get();
    if (!c) continue;
    auto* circle = c->object().getComponent<fp::CircleCollider2D>();
    const float s = f.scale(c->object());
    if (d->can_Draw) {
      if (d->PlayerID < 0 || size_t(d->PlayerID) >= houses.size() || !houses[size_t(d->PlayerID)]) {
        if (error) *error = "walker '" + d->object().name() + "' has no house";
        return m;
      }
      m.walkers.push_back(
          {d->object().name(), f.point(d->object().transform().position()), boxOf(f, *houses[size_t(d->PlayerID)])});
      if (circle) {
        screen.radius = std::max(screen.radius, circle->radius() * s);
        screen.offset = circle->offset() * s;
      }
    } else if (d->Ready_Move) {
      SolverModel::Mover mv;
      mv.route.push_back(f.point(c->object().transform().position()));
      for (auto& p : d->points)
        if (p) mv.route.push_back(f.point(p->transform().position()));
      mv.radius = circle ? circle->radius() * s : 50;
      mv.offset = circle ? circle->offset() * s : Vec2{};
      m.movers.push_back(std::move(mv));
    }
  }
  m.screens.push_back(screen);

  // A crate in a guard's way is pushed along to the end of the guard's route: it may be anywhere between.
  for (auto& crate : m.hazardBoxes)
    for (auto& mv : m.movers) {
      bool met = false;
      Vec2 dir;
      for (size_t i = 1; i < mv.route.size() && !met; ++i) {
        const Vec2 a = mv.route[i - 1], b = mv.route[i];
        for (float t = 0; t <= 1.0f && !met; t += 0.02f)
          if (boxDistance(crate, lerp(a, b, t) + mv.offset) < mv.radius) {
            met = true;
            dir = (mv.route.back() - mv.route[mv.route.size() - 2]);
          }
      }
      if (!met) continue;
      const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
      const Vec2 unit = len > 0 ? dir * (1 / len) : Vec2{};
      const Vec2 end = mv.route.back() + mv.offset + unit * (mv.radius + std::max(crate.half.x, crate.half.y));
      const Vec2 lo{std::min(crate.centre.x - crate.half.x, end.x - crate.half.x),
                    std::min(crate.centre.y - crate.half.y, end.y - crate.half.y)};
      const Vec2 hi{std::max(crate.centre.x + crate.half.x, end.x + crate.half.x),
                    std::max(crate.centre.y + crate.half.y, end.y + crate.half.y)};
      crate = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }

  for (auto& rh : level->_road) {
    game::Road* r = rh.get();
    if (!r || !r->StartPoint || !r->EndPoint || r->Total_vehicals <= 0) continue;
    auto vehicles = r->object().getComponentsInChildren<game::Vehical>(true);
    if (vehicles.empty()) continue;
    auto* box = vehicles.front()->object().getComponent<fp::BoxCollider2D>();
    if (!box) continue;
    SolverModel::Road road;
    const Vec2 a = f.point(r->StartPoint->transform().position());
    const Vec2 b = f.point(r->EndPoint->transform().position());
    road.y = a.y;
    road.from = r->Reverse ? b.x : a.x;
    road.to = r->Reverse ? a.x : b.x;
    road.duration = r->Anim_Duration;
    road.loop = r->Loop;
    road.vehicleHalf = boxOf(f, *box).half;
    // A vehicle vanishes on the first obstacle in its way.
    const float dir = road.to > road.from ? 1.0f : -1.0f;
    road.stop = road.to;
    auto consider = [&](Vec2 c, Vec2 half, float& stop) {
      if (std::fabs(c.y - road.y) >= half.y + road.vehicleHalf.y) return;
      const float hit = c.x - dir * (half.x + road.vehicleHalf.x);
      if ((hit - road.from) * dir > 0 && (stop - hit) * dir > 0) stop = hit;
    };
    for (auto* b2 : root.getComponentsInChildren<fp::BoxCollider2D>())
      if (b2->object().tag() == "Obstacles" && b2->enabled()) {
        auto bx = boxOf(f, *b2);
        consider(bx.centre, bx.half, road.stop);
      }
    for (auto* c2 : root.getComponentsInChildren<fp::CircleCollider2D>())
      if (c2->object().tag() == "Obstacles" && c2->enabled() && !c2->object().getComponent<game::Character>()) {
        const float rad = c2->radius() * f.scale(c2->object());
        consider(f.point(c2->object().transform().position()), {rad, rad}, road.stop);
      }
    road.guardStop = road.stop;
    for (auto& mv : m.movers) {  // guards are tagged "Obstacles" too
      const float before = road.guardStop;
      consider(mv.route.back() + mv.offset, {mv.radius, mv.radius}, road.guardStop);
      if (road.guardStop != before)
        road.guardWalk = polylineLength(mv.route) - Vec2::distance(mv.route[0], mv.route[1]);
    }
    m.roads.push_back(road);
  }

  std::map<const game::BarrierList*, int> groups;
  for (auto* g : root.getComponentsInChildren<game::Barrier>()) {
    auto* zone = g->object().getComponent<fp::BoxCollider2D>();
    if (!zone) continue;
    auto [it, fresh] = groups.emplace(g->_main.get(), int(groups.size()));
    if (fresh) m.groupHeldOpen.push_back(false);
    SolverModel::Gate gate{it->second, boxOf(f, *zone)};
    for (auto& crate : m.hazardBoxes)  // a crate is a dynamic body: inside a zone it keeps the group open
      if (std::fabs(crate.centre.x - gate.zone.centre.x) < crate.half.x + gate.zone.half.x &&
          std::fabs(crate.centre.y - gate.zone.centre.y) < crate.half.y + gate.zone.half.y)
        m.groupHeldOpen[size_t(gate.group)] = true;
    m.gates.push_back(gate);
  }
  if (m.walkers.empty() && error) *error = "the level has no player walker";
  return m;
}

SolverModel loadSolverModel(int level, const std::string& levelFile, std::string* error) {
  SolverModel model;
  for (const char* screen : kScreens) {
    HeadlessGame::Options options;
    options.screen = screen;
    HeadlessGame game(options);
    game.settings().setInt("Update", 1);
    if (!levelFile.empty() && !useLevelFile(game, level, levelFile, error)) return {};
    if (!game.startLevel(level)) {
      if (error) *error = game.error().empty() ? "the level did not load" : game.error();
      return {};
    }
    std::string why;
    SolverModel m = readSolverModel(game, level, &why);
    if (!why.empty()) {
      if (error) *error = why;
      return {};
    }
    m.screens.front().name = screen;
    if (model.screens.empty()) {
      model = std::move(m);
    } else {
      model.screens.push_back(m.screens.front());
      // Thieves and guards are drawn larger on tall screens too: keep each one's largest body.
      for (size_t i = 0; i < model.movers.size() && i < m.movers.size(); ++i)
        model.movers[i].radius = std::max(model.movers[i].radius, m.movers[i].radius);
    }
  }
  return model;
}

namespace {

// A planned walker in the model: its polyline, walked from the start at the common pace.
struct Track {
  std::vector<Vec2> pts;
  std::vector<float> cum;
  float radius = 0;
  Vec2 offset;
  Vec2 at(float walked) const { return along(pts, cum, walked) + offset; }
  float end() const { return cum.back(); }
};

class Planner {
 public:
  Planner(const SolverModel& m, const SolverLimits& lim, Clock::time_point deadline, long* nodes, float extra)
      : m_(m), lim_(lim), deadline_(deadline), nodes_(nodes), extra_(extra) {
    for (auto& s : m.screens) {
      rMax_ = std::max(rMax_, s.radius);
      if (s.offset.y > offset_.y) offset_ = s.offset;
    }
    for (auto& mv : m.movers) {
      Track t;
      t.pts = mv.route;
      // The first step to route[1] takes 0.1 s whatever its length: count it as already walked.
      if (t.pts.size() > 1) t.pts.erase(t.pts.begin());
      t.cum = cumulative(t.pts);
      t.radius = mv.radius;
      t.offset = mv.offset;
      fixed_.push_back(std::move(t));
    }
  }

  // Lays the grid for walker w against the tracks already planned and works out the static shortest way
  // home from every cell; false (and why) when the walker has no way home even in an empty level.
  bool prepare(size_t w, const std::vector<Track>& planned, std::vector<char>& free, std::vector<char>& goal,
               std::vector<float>& h, int& start, std::string* why) {
    shiftedFor_ = -1;
    const auto& walker = m_.walkers[w];
    const float cell = lim_.cell;
    // The grid goes through the walker's start, so the path begins where the finger goes down.
    const Vec2 origin{walker.start.x - std::floor((walker.start.x - m_.boundsMin.x) / cell) * cell,
                      walker.start.y - std::floor((walker.start.y - m_.boundsMin.y) / cell) * cell};
    nx_ = int((m_.boundsMax.x - origin.x) / cell) + 1;
    ny_ = int((m_.boundsMax.y - origin.y) / cell) + 1;
    origin_ = origin;
    const int cells = nx_ * ny_;
    free.assign(static_cast<size_t>(cells), 0);
    goal.assign(static_cast<size_t>(cells), 0);
    for (int i = 0; i < cells; ++i) {
      free[size_t(i)] = staticFree(pos(i));
      goal[size_t(i)] = inside(walker.house, pos(i), 12);
    }
    spans_.clear();
    for (size_t g = 0; g < m_.groupHeldOpen.size(); ++g) spans_.push_back(span(g, planned));
    start = index(walker.start);
    if (start < 0) {
      *why = "the walker stands outside the level";
      return false;
    }
    free[size_t(start)] = 1;
    // Heuristic: the shortest way home through the static level, ignoring time.
    h.assign(size_t(cells), std::numeric_limits<float>::infinity());
    using QE = std::pair<float, int>;
    std::priority_queue<QE, std::vector<QE>, std::greater<>> q;
    for (int i = 0; i < cells; ++i)
      if (goal[size_t(i)] && free[size_t(i)]) {
        h[size_t(i)] = 0;
        q.push({0, i});
      }
    while (!q.empty()) {
      const float d = q.top().first;  // named, not bound: the lambda below captures it
      const int i = q.top().second;
      q.pop();
      if (d > h[size_t(i)]) continue;
      forNeighbours(i, free, [&](int j, float step) {
        if (d + step < h[size_t(j)]) {
          h[size_t(j)] = d + step;
          q.push({d + step, j});
        }
      });
    }
    if (!std::isfinite(h[size_t(start)])) {
      *why = "no way home even in an empty level";
      return false;
    }
    return true;
  }

  // The shortest way home for walker w through what never moves (infinity if there is none).
  float staticShortest(size_t w) {
    std::vector<char> free, goal;
    std::vector<float> h;
    int start = -1;
    std::string why;
    return prepare(w, {}, free, goal, h, start, &why) ? h[size_t(start)] : std::numeric_limits<float>::infinity();
  }

  // Whether walker w's path still holds against `others` when the walker keeps `shift` canvas units behind
  // its own clock (ahead when negative): the figure of how exactly the player must time it.
  // The grid and the barrier spans depend on the walker and the others only, not on the shift, so they
  // are laid once for a run of shifts of one walker.
  bool holdsShifted(size_t w, const std::vector<Vec2>& path, float shift, const std::vector<Track>& others) {
    if (shiftedFor_ != int(w)) {
      std::vector<char> free, goal;
      std::vector<float> h;
      int start = -1;
      std::string why;
      shiftedFor_ = -1;
      if (!prepare(w, others, free, goal, h, start, &why)) return false;
      shiftedFor_ = int(w);
    }
    const auto cum = cumulative(path);
    const float step = lim_.cell / 2;  // the points the search itself checked
    for (float t = 0; t < shift; t += step)  // late: it stands at its start meanwhile
      if (!dynamicFree(path.front(), t, others, insideGroups(path.front()))) return false;
    Vec2 prev = along(path, cum, std::max(0.0f, -shift));
    for (float d = std::max(0.0f, -shift) + step; d < cum.back() + step; d += step) {
      const Vec2 p = along(path, cum, d);
      if (!dynamicFree(p, std::min(d, cum.back()) + shift, others, insideGroups(prev))) return false;
      prev = p;
    }
    return restsClear(path.back(), cum.back() + shift, others);
  }

  // Plans walker w against the tracks already planned; empty when it finds none within its limits.
  std::vector<Vec2> plan(size_t w, const std::vector<Track>& planned, std::string* why) {
    const auto& walker = m_.walkers[w];
    const float cell = lim_.cell;
    std::vector<char> free, goal;
    std::vector<float> h;
    int start = -1;
    if (!prepare(w, planned, free, goal, h, start, why)) return {};
    // Space-time A*: the clock is the length walked, since every walker keeps the same pace.
    struct Node {
      int cell;
      float g;
      int parent;
    };
    std::vector<Node> nodes{{start, 0, -1}};
    using QE = std::tuple<float, float, int>;  // f, -g, node
    std::priority_queue<QE, std::vector<QE>, std::greater<>> open;
    open.push({h[size_t(start)], 0, 0});
    std::unordered_set<uint64_t> closed;
    const float bucket = cell / 4;
    const float maxG = 2.5f * h[size_t(start)] + 30 * cell;
    long expanded = 0;
    while (!open.empty()) {
      const int id = std::get<2>(open.top());  // named, not bound: the lambda below captures it
      open.pop();
      const Node n = nodes[size_t(id)];
      const uint64_t key = uint64_t(n.cell) * 100000u + uint64_t(n.g / bucket + 0.5f);
      if (!closed.insert(key).second) continue;
      ++expanded;
      ++*nodes_;
      if (expanded > lim_.nodesPerWalker || *nodes_ > lim_.nodes ||
          (expanded % 4096 == 0 && Clock::now() > deadline_)) {
        *why = "no solution within the limit";
        return {};
      }
      if (goal[size_t(n.cell)] && restsClear(pos(n.cell), n.g, planned)) {
        std::vector<Vec2> path;
        for (int k = id; k >= 0; k = nodes[size_t(k)].parent) path.push_back(pos(nodes[size_t(k)].cell));
        std::reverse(path.begin(), path.end());
        path.front() = walker.start;
        return simplify(path);
      }
      if (goal[size_t(n.cell)]) continue;  // the drag would end here: no way on through its own house
      const int back = n.parent >= 0 ? nodes[size_t(n.parent)].cell : -1;
      forNeighbours(n.cell, free, [&](int j, float step) {
        if (j == back) return;  // the finger would retrace its own points, and the drawer skips those
        const float g = n.g + step;
        if (g > maxG || !std::isfinite(h[size_t(j)])) return;
        const Vec2 a = pos(n.cell), b = pos(j);
        if (!dynamicFree(lerp(a, b, 0.5f), n.g + step / 2, planned, insideGroups(a)) ||
            !dynamicFree(b, g, planned, insideGroups(lerp(a, b, 0.5f))))
          return;
        nodes.push_back({j, g, id});
        open.push({g + h[size_t(j)], -g, int(nodes.size() - 1)});
      });
    }
    *why = "no solution within the limit";
    return {};
  }

  // Whole plan, checked once more: barrier groups must close only after every walker through them.
  bool barriersHold(const std::vector<Track>& tracks) const {
    std::vector<std::vector<std::pair<float, float>>> spans(m_.groupHeldOpen.size());
    auto sample = [&](const Track& t) {
      for (size_t g = 0; g < m_.gates.size(); ++g) {
        const auto& gate = m_.gates[g];
        bool in = false;
        float from = 0;
        const float step = 5;
        for (float d = 0; d <= t.end() + step; d += step) {
          const bool now = boxDistance(gate.zone, t.at(d)) < t.radius;
          if (now && !in) from = d;
          if (!now && in) spans[size_t(gate.group)].push_back({from, d});
          in = now;
        }
      }
    };
    for (auto& t : fixed_) sample(t);
    for (auto& t : tracks) sample(t);
    for (size_t g = 0; g < spans.size(); ++g) {
      if (m_.groupHeldOpen[g] || spans[g].empty()) continue;
      auto& s = spans[g];
      std::sort(s.begin(), s.end());
      float reach = s.front().second;
      for (auto& [a, b] : s) {
        if (a > reach - 2) return false;
        reach = std::max(reach, b);
      }
    }
    return true;
  }

  std::vector<Track> fixedTracks() const { return fixed_; }
  Track trackOf(const std::vector<Vec2>& path) const {
    Track t;
    t.pts = path;
    t.cum = cumulative(path);
    t.radius = rMax_;
    t.offset = offset_;
    return t;
  }

 private:
  Vec2 pos(int i) const { return {origin_.x + float(i % nx_) * lim_.cell, origin_.y + float(i / nx_) * lim_.cell}; }
  int index(Vec2 p) const {
    const int x = int(std::lround((p.x - origin_.x) / lim_.cell)), y = int(std::lround((p.y - origin_.y) / lim_.cell));
    return x < 0 || y < 0 || x >= nx_ || y >= ny_ ? -1 : y * nx_ + x;
  }
  template <class F>
  void forNeighbours(int i, const std::vector<char>& free, F&& fn) const {
    const int x = i % nx_, y = i / nx_;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        const int X = x + dx, Y = y + dy;
        if (X < 0 || Y < 0 || X >= nx_ || Y >= ny_) continue;
        const int j = Y * nx_ + X;
        if (!free[size_t(j)] || !staticFree(lerp(pos(i), pos(j), 0.5f))) continue;
        fn(j, (dx && dy) ? lim_.cell * 1.41421356f : lim_.cell);
      }
  }

  // Free of what never moves: the line keeps out of walls, rocks and crates; the walker keeps its body
  // off rocks and crates, and off a road whose traffic never stops.
  bool staticFree(Vec2 p) const {
    for (auto& w : m_.walls)
      if (boxDistance(w, p) < (kLineMargin + extra_)) return false;
    const Vec2 body = p + offset_;
    for (auto& b : m_.hazardBoxes)
      if (boxDistance(b, p) < kLineMargin || boxDistance(b, body) < rMax_ + (kHazardMargin + extra_)) return false;
    for (auto& c : m_.hazardCircles)
      if (Vec2::distance(c.centre, p) < c.radius + kLineMargin ||
          Vec2::distance(c.centre, body) < c.radius + rMax_ + (kHazardMargin + extra_))
        return false;
    for (auto& r : m_.roads) {
      if (!r.loop) continue;
      const SolverModel::Box band{{(r.from + r.guardStop) / 2, r.y},
                                  {std::fabs(r.guardStop - r.from) / 2 + r.vehicleHalf.x, r.vehicleHalf.y}};
      if (boxDistance(band, body) < rMax_ + (kVehicleMargin + extra_)) return false;
    }
    return true;
  }

  unsigned insideGroups(Vec2 p) const {
    unsigned mask = 0;
    for (auto& g : m_.gates)
      if (boxDistance(g.zone, p + offset_) < rMax_) mask |= 1u << unsigned(g.group);
    return mask;
  }

  // Free at `walked` along the path: no other walker, vehicle or closed barrier there at that moment.
  bool dynamicFree(Vec2 p, float walked, const std::vector<Track>& planned, unsigned wasInside) const {
    const Vec2 body = p + offset_;
    for (const auto* set : {&fixed_, &planned})
      for (auto& t : *set)
        if (Vec2::distance(t.at(walked), body) < t.radius + rMax_ + (kWalkerMargin + extra_)) return false;
    for (auto& s : m_.screens) {
      const float time = kFirstSegment + walked / s.speed;
      for (auto& r : m_.roads) {
        if (r.loop) {
          // Beyond a guard that will stand on the road, the traffic runs until the last vehicle past it
          // has gone by.
          if (r.guardStop == r.stop) continue;
          const float lo = std::min(r.guardStop, r.stop) - r.vehicleHalf.x,
                      hi = std::max(r.guardStop, r.stop) + r.vehicleHalf.x;
          const Vec2 body = p + s.offset;
          const float gap = s.radius + (kVehicleMargin + extra_);
          if (body.x < lo - gap || body.x > hi + gap || std::fabs(body.y - r.y) > r.vehicleHalf.y + gap) continue;
          const float vehicleSpeed = std::fabs(r.to - r.from) / r.duration;
          const float clear = kFirstSegment + r.guardWalk / s.speed +
                              (std::fabs(body.x - r.guardStop) + gap + r.vehicleHalf.x) / vehicleSpeed;
          if (time < clear) return false;
          continue;
        }
        if (time > r.duration) continue;
        const float x = r.from + (r.to - r.from) * time / r.duration;
        if ((x - r.stop) * (r.to - r.from) > 0) continue;  // vanished on an obstacle
        if (boxDistance({{x, r.y}, r.vehicleHalf}, p + s.offset) < s.radius + (kVehicleMargin + extra_)) return false;
      }
    }
    const unsigned now = insideGroups(p);
    if (now != wasInside) {
      for (size_t g = 0; g < m_.groupHeldOpen.size(); ++g) {
        const unsigned bit = 1u << g;
        if (m_.groupHeldOpen[g] || (now & bit) == (wasInside & bit)) continue;
        const auto [opens, closes] = spans_[g];
        if ((now & bit) && walked > closes - (kGateMargin + extra_))
          return false;  // entering a group closed behind the others
        if (!(now & bit) && walked < opens + (kGateMargin + extra_))
          return false;  // leaving before the others come: it would close
      }
    }
    return true;
  }

  // When group g first holds a walker planned so far, and when it closes (both infinite if none goes
  // through it, so a walker may come and go as it likes).
  std::pair<float, float> span(size_t g, const std::vector<Track>& planned) const {
    std::vector<std::pair<float, float>> spans;
    for (const auto* set : {&fixed_, &planned})
      for (auto& t : *set)
        for (auto& gate : m_.gates) {
          if (size_t(gate.group) != g) continue;
          bool in = false;
          float from = 0;
          for (float d = 0; d <= t.end() + 10; d += 10) {
            const bool now = boxDistance(gate.zone, t.at(d)) < t.radius;
            if (now && !in) from = d;
            if (!now && in) spans.push_back({from, d});
            in = now;
          }
        }
    const float inf = std::numeric_limits<float>::infinity();
    if (spans.empty()) return {-inf, inf};
    std::sort(spans.begin(), spans.end());
    float reach = spans.front().second;
    for (auto& [a, b] : spans) {
      if (a > reach) break;
      reach = std::max(reach, b);
    }
    return {spans.front().first, reach};
  }

  // A walker stays where its path ends: nothing planned may pass that spot later.
  bool restsClear(Vec2 p, float from, const std::vector<Track>& planned) const {
    const Vec2 body = p + offset_;
    for (const auto* set : {&fixed_, &planned})
      for (auto& t : *set)
        for (float d = from; d <= t.end() + 10; d += 10)
          if (Vec2::distance(t.at(d), body) < t.radius + rMax_ + (kWalkerMargin + extra_)) return false;
    return true;
  }

  static std::vector<Vec2> simplify(const std::vector<Vec2>& path) {
    std::vector<Vec2> out;
    for (Vec2 p : path) {
      if (out.size() >= 2) {
        const Vec2 a = out[out.size() - 2], b = out.back();
        const float cross = (b.x - a.x) * (p.y - b.y) - (b.y - a.y) * (p.x - b.x);
        const float dot = (b.x - a.x) * (p.x - b.x) + (b.y - a.y) * (p.y - b.y);
        if (std::fabs(cross) < 1e-3f && dot > 0)
          out.back() = p;  // straight on: one segment
        else
          out.push_back(p);
      } else {
        out.push_back(p);
      }
    }
    return out;
  }

  const SolverModel& m_;
  const SolverLimits& lim_;
  Clock::time_point deadline_;
  long* nodes_;
  float extra_;  // added to every margin when a tighter plan has lost in the game
  std::vector<Track> fixed_;
  std::vector<std::pair<float, float>> spans_;  // per barrier group, for the walker being planned
  float rMax_ = 0;
  Vec2 offset_;
  Vec2 origin_;
  int nx_ = 0, ny_ = 0;
  int shiftedFor_ = -1;  // the walker the grid is laid for by holdsShifted, if any
};

// One search at the given margins; true when `accept` took a plan.
template <class Accept>
bool searchWith(const SolverModel& m, const SolverLimits& lim, float extra, Clock::time_point deadline,
                SolverResult& res, std::string& why, Accept& accept) {
  Planner planner(m, lim, deadline, &res.nodes, extra);
  std::vector<size_t> order(m.walkers.size());
  std::iota(order.begin(), order.end(), 0);
  std::set<std::vector<size_t>> failedPrefixes;
  int rejectedHere = 0;
  do {
    std::vector<Track> planned;
    std::vector<std::vector<Vec2>> paths(m.walkers.size());
    bool ok = true;
    std::vector<size_t> prefix;
    for (size_t w : order) {
      prefix.push_back(w);
      if (failedPrefixes.count(prefix)) {
        ok = false;
        break;
      }
      std::string whyNot;
      paths[w] = planner.plan(w, planned, &whyNot);
      if (paths[w].empty()) {
        failedPrefixes.insert(prefix);
        why = whyNot;
        ok = false;
        break;
      }
      planned.push_back(planner.trackOf(paths[w]));
    }
    if (ok && planner.barriersHold(planned)) {
      ++res.plansTried;
      res.lastPaths = paths;
      if (accept(paths)) {
        res.solved = true;
        res.paths = paths;
        for (auto& p : paths) res.lengths.push_back(polylineLength(p));
        return true;
      }
      ++res.plansRejected;
      if (res.plansTried >= lim.verifyAttempts || ++rejectedHere >= 2) return false;
    }
    if (Clock::now() > deadline || res.nodes > lim.nodes) {
      why = "no solution within the limit";
      return false;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  return false;
}

// Plans every walker, one order after another, and hands each plan that holds in the model to `accept`;
// stops when it accepts one or the limits run out. A plan that the game did not win is searched again
// with wider margins: the model errs on the near side of walls, hazards and traffic.
template <class Accept>
SolverResult search(const SolverModel& m, const SolverLimits& lim, Accept&& accept) {
  SolverResult res;
  const auto t0 = Clock::now();
  const auto deadline = t0 + std::chrono::milliseconds(long(lim.seconds * 1000));
  std::string why = "no solution within the limit";
  if (m.walkers.empty()) {
    why = "the level has no player walker";
  } else {
    for (float extra : {0.0f, 12.0f, 24.0f}) {
      const int rejected = res.plansRejected;
      if (searchWith(m, lim, extra, deadline, res, why, accept) || Clock::now() > deadline || res.nodes > lim.nodes ||
          res.plansTried >= lim.verifyAttempts || res.plansRejected == rejected)
        break;
    }
  }
  if (!res.solved)
    res.problem =
        res.plansRejected ? "no plan found won in the game (" + std::to_string(res.plansRejected) + " tried)" : why;
  res.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  return res;
}

}  // namespace

SolverDifficulty measureDifficulty(const SolverModel& m, const std::vector<std::vector<Vec2>>& paths, long nodes) {
  SolverDifficulty d;
  d.nodes = nodes;
  if (paths.size() != m.walkers.size() || m.screens.empty()) return d;
  const SolverLimits lim;
  long unused = 0;
  // Margins a little under the search's own, so the plan found holds at its own timing wherever it is
  // sampled (the search checked it only at its grid steps).
  Planner planner(m, lim, Clock::now() + std::chrono::hours(1), &unused, -6);
  std::vector<Track> tracks;
  for (auto& p : paths) tracks.push_back(planner.trackOf(p));
  float found = 0, straight = 0, shortest = 0;
  const float cap = kSlackCap * m.screens.front().speed;
  float slack = cap;
  for (size_t w = 0; w < paths.size(); ++w) {
    const float len = polylineLength(paths[w]);
    found += len;
    SolverModel::Box house = m.walkers[w].house;
    house.half = house.half - fp::Vec2{12, 12};
    straight += boxDistance(house, m.walkers[w].start);
    shortest += std::min(len, planner.staticShortest(w));
    std::vector<Track> others;
    for (size_t o = 0; o < tracks.size(); ++o)
      if (o != w) others.push_back(tracks[o]);
    // The window of shifts around the found timing at which the walker meets nothing: how exactly the player
    // must time it. The search's own plan lies at an edge of its window (it takes the shortest way that
    // holds), so the window is measured both ways from it.
    const float step = lim.cell / 5;
    float window = 0;
    for (float dir : {1.0f, -1.0f}) {
      float s = step;
      while (window + s < cap && planner.holdsShifted(w, paths[w], dir * s, others)) s += step;
      window += s - step;
    }
    slack = std::min(slack, window + step >= cap ? cap : window);
  }
  d.detour = straight > 0 ? found / straight : 1;
  d.timingLength = std::max(0.0f, found - shortest);
  d.slackSeconds = slack / m.screens.front().speed;
  const float walkers = float(paths.size());
  // Waiting weighs more than walking round a wall: walls show the way, the right delay has to be found.
  const float waiting = std::min(kSlackCap, d.timingLength / m.screens.front().speed);
  d.score = 1 + 0.5f * (walkers - 1) + 1.5f * (d.detour - 1) + 0.4f * float(std::log10(std::max(1L, nodes))) +
            1.5f * waiting + 2 * (1 - d.slackSeconds / kSlackCap);
  return d;
}

SolverResult searchPlan(const SolverModel& model, const SolverLimits& limits, int skipPlans) {
  int seen = 0;
  return search(model, limits, [&](const std::vector<std::vector<Vec2>>&) { return seen++ >= skipPlans; });
}

SolverResult solveLevel(const SolverModel& model, const SolverLimits& limits, const std::string& levelFile) {
  std::string lastProblem;
  int diamonds = -1;
  std::vector<int> diamondsOn;
  SolverResult r = search(model, limits, [&](const std::vector<std::vector<Vec2>>& paths) {
    diamonds = -1;
    diamondsOn.clear();
    for (auto& s : model.screens) {
      LevelRun run = playPaths(model.level, paths, s.name, levelFile);
      if (!run.problem.empty()) {
        lastProblem = s.name + ": " + run.problem;
        return false;
      }
      const int got = run.collectedText.size() > 1 ? std::atoi(run.collectedText.c_str() + 1) : 0;  // "+N"
      if (diamonds < 0) diamonds = got;
      diamondsOn.push_back(got);
    }
    return true;
  });
  if (r.solved) {
    r.diamonds = diamonds;
    r.diamondsOn = diamondsOn;
    r.difficulty = measureDifficulty(model, r.paths, r.nodes);
  }
  if (!r.solved && r.plansRejected) r.problem += "; last: " + lastProblem;
  return r;
}

}  // namespace app
