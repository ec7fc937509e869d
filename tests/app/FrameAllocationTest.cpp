// A frame of real play allocates nothing once the game has warmed up (one play of everything):
// idle frames in the menu, frames while the walkers walk and while the level-complete panel is
// up, drawn and undrawn: on shipped level 12, and on small test levels that keep each kind of
// hazard busy (roads and their vehicles, gates, thieves, crates pushed and held).
#include <gtest/gtest.h>

#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "app/LevelValidator.h"
#include "game/cross_promotion/CP_Manager.h"
#include "game/hazards/BarrierList.h"
#include "game/hazards/Road.h"
#include "game/level_play/Character.h"
#include "game/level_play/Level.h"
#include "game/level_play/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "support/RuleLevel.h"

namespace {
// Allocations of the thread that runs the frames; the game's background threads (downloads,
// uploads) allocate on their own time and are not a frame's doing.
std::atomic<long> gAllocations{0};
thread_local bool tCounting = false;

// The call stacks of the first counted allocations of each phase of play, printed when a phase
// allocates, so that a failure says where.
constexpr int kStackDepth = 28;
constexpr int kStacksKept = 12;
constexpr int kMaxPhases = 5;
struct Stack {
  std::array<void*, kStackDepth> frames{};
  int depth = 0;
};
std::array<std::array<Stack, kStacksKept>, kMaxPhases> gStacks;
std::array<std::atomic<int>, kMaxPhases> gStacksTaken{};
thread_local int tPhase = 0;
thread_local bool tInBacktrace = false;

void noteAllocation() {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (tInBacktrace) return;
  const int i = gStacksTaken[tPhase].fetch_add(1, std::memory_order_relaxed);
  if (i >= kStacksKept) return;
  tInBacktrace = true;  // the unwinder may load itself on first use
  Stack& s = gStacks[tPhase][i];
  s.depth = backtrace(s.frames.data(), kStackDepth);
  tInBacktrace = false;
}
}  // namespace

// While a thread counts, each of its allocations is counted.
// (The compiler pairs the inlined malloc with the delete below and warns of a mismatch it cannot see.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (tCounting) noteAllocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The no-throw forms too (the standard library's temporary buffers use them): left to the
// sanitizer's allocator, they would be freed by the delete below from another allocator.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (tCounting) noteAllocation();
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kShippedLevel = 12;

app::LevelSolution levelSolution() {
  std::string error;
  for (auto& l : app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error))
    if (l.level == kShippedLevel) return l;
  ADD_FAILURE() << "no solution for level " << kShippedLevel << ": " << error;
  return {};
}

// A press makes its path's line object and a path meeting a collider makes a marker; the frames
// that make objects are their own phase, held only to drawing adding nothing.
enum Phase { kIdleMenu, kDrawing, kDrawingNewObjects, kWalking, kPanel, kPhases };
static_assert(kPhases <= kMaxPhases);
struct PhaseRow {
  const char* name;
  bool logicAllocatesNothing;  // else only drawing is held to adding nothing
};
constexpr std::array<PhaseRow, kPhases> kPhaseRows = {{
    {"idle menu", true},
    {"drawing", true},
    {"drawing, frames that make objects", false},
    {"walking", true},
    {"level-complete panel", true},
}};
constexpr int kMenuFrames = 240;   // four seconds of the menu's own animations
constexpr int kPanelFrames = 300;  // the panel's arrival, the confetti and then the panel at rest

using PhaseCounts = std::array<long, kPhases>;

// What is played: a level number of a game, and the walkers' ways in level canvas units.
struct PlaySource {
  // The game, drawing or not; its content is read once for all the games of one source.
  std::function<std::unique_ptr<app::HeadlessGame>(app::HeadlessGame::Options)> makeGame;
  int level;
  std::vector<std::vector<fp::Vec2>> walkers;
  // Checks, after the counted play, that what the play was meant to keep busy did its work.
  std::function<void(app::HeadlessGame&)> wasBusy;
};

// One game played through every phase; each phase's frames are counted, what lies between them
// (loading a scene, the test's own bookkeeping) is not.
class CountedPlay {
 public:
  CountedPlay(bool render, const PlaySource& source) : source_(source) {
    app::HeadlessGame::Options options;
    options.render = render;
    options.drawEveryFrame = true;  // headless games otherwise draw only the frames that are read
    game_ = source.makeGame(options);
    EXPECT_EQ(game_->error(), "");
  }

  // Plays once to warm up, then counts a second play.
  PhaseCounts countSecondPlay() {
    play();
    counts_ = {};
    drawingFrames_ = objectFrames_ = 0;
    for (auto& taken : gStacksTaken) taken = 0;
    play();
    return counts_;
  }

 private:
  template <class F>
  void counted(Phase phase, F&& f) {
    const long before = gAllocations.load();
    tPhase = phase;
    tCounting = true;
    f();
    tCounting = false;
    counts_[phase] += gAllocations.load() - before;
  }

  void play() {
    EXPECT_TRUE(game_->startScene("Menu")) << game_->error();
    for (int i = 0; i < kMenuFrames; ++i) counted(kIdleMenu, [&] { game_->frames(1); });

    EXPECT_TRUE(game_->startLevel(source_.level)) << game_->error();
    for (const auto& path : source_.walkers) drag(path);

    int walked = 0;
    for (; walked < 1200 && !levelComplete(); ++walked) counted(kWalking, [&] { game_->frames(1); });
    EXPECT_TRUE(levelComplete()) << "after " << walked << " frames of walking";
    EXPECT_GT(walked, 60) << "the walk to the houses takes over a second";
    for (int i = 0; i < kPanelFrames; ++i) counted(kPanel, [&] { game_->frames(1); });
  }

  // A finger along a path, one move per frame, as HeadlessGame::drag moves it, but with the
  // finger's points worked out before the frames are counted.
  void drag(const std::vector<fp::Vec2>& canvasPoints) {
    std::vector<fp::Vec2> px;
    for (fp::Vec2 p : canvasPoints) px.push_back(game_->toScreen(p));
    const std::vector<fp::Vec2> moves = app::HeadlessGame::fingerPath(px, 14);
    fp::Input::injectPointerDown(px.front());
    drawingFrame();
    for (fp::Vec2 p : moves) {
      fp::Input::injectPointerMove(p);
      drawingFrame();
    }
    fp::Input::injectPointerUp(moves.empty() ? px.front() : moves.back());
    drawingFrame();
  }

  // A drawing frame, counted as one that makes objects when more objects and components live after it.
  void drawingFrame() {
    const size_t live = fp::detail::SlotTable::get().liveCount();
    const long before = counts_[kDrawing];
    const int stacksBefore = gStacksTaken[kDrawing].load();
    counted(kDrawing, [&] { game_->frames(1); });
    ++drawingFrames_;
    if (fp::detail::SlotTable::get().liveCount() > live) {
      counts_[kDrawingNewObjects] += counts_[kDrawing] - before;
      counts_[kDrawing] = before;
      gStacksTaken[kDrawing] = stacksBefore;  // its stacks are not the drawing phase's
      ++objectFrames_;
    }
  }

  bool levelComplete() { return game_->manager() && game_->manager()->levelComplete(); }

  const PlaySource& source_;
  std::unique_ptr<app::HeadlessGame> game_;
  PhaseCounts counts_{};

 public:
  int drawingFrames_ = 0, objectFrames_ = 0;  // of the counted play
  app::HeadlessGame& game() { return *game_; }
};

// Where the first counted allocations were made, one call stack each.
std::string recordedStacks(int phase) {
  std::string out;
  const int n = std::min<int>(gStacksTaken[phase].load(), kStacksKept);
  for (int i = 0; i < n; ++i) {
    const Stack& s = gStacks[phase][i];
    out += "allocation ";
    out += std::to_string(i + 1);
    out += ":\n";
    char** names = backtrace_symbols(s.frames.data(), s.depth);
    for (int f = 1; names && f < s.depth; ++f) {
      out += "  ";
      out += names[f];
      out += '\n';
    }
    std::free(names);
  }
  if (n) out += "(addr2line -Cfipe <test binary> <offset> names a frame)\n";
  return out;
}

// The promotion exchange starts with a level; its answer is handled on this thread whenever it
// comes. Against a closed loopback port it is refused at once, during the warm-up, instead of
// whenever a name lookup gives up (seconds later, on a machine without a network).
struct RefusedPromotion {
  RefusedPromotion() { game::CP_Manager::setAddressBase("http://127.0.0.1:1/"); }
  ~RefusedPromotion() { game::CP_Manager::setAddressBase(std::nullopt); }
};

// The frames a finger's drags take: the press, a move per point and the release.
int dragFrames(app::HeadlessGame& game, const std::vector<std::vector<fp::Vec2>>& walkers) {
  int n = 0;
  for (const auto& path : walkers) {
    std::vector<fp::Vec2> px;
    for (fp::Vec2 p : path) px.push_back(game.toScreen(p));
    n += int(app::HeadlessGame::fingerPath(px, 14).size()) + 2;
  }
  return n;
}

// Plays the source undrawn and drawn, counting each second play, and holds every phase to zero.
void expectNoAllocationAfterWarmUp(const std::string& name, const PlaySource& source) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  RefusedPromotion refused;
  ASSERT_FALSE(source.walkers.empty());

  PhaseCounts undrawn{}, drawn{};
  std::array<std::string, kPhases> undrawnStacks, drawnStacks;
  {
    CountedPlay play(false, source);
    undrawn = play.countSecondPlay();
    for (int p = 0; p < kPhases; ++p) undrawnStacks[p] = recordedStacks(p);
  }
  {
    CountedPlay play(true, source);
    drawn = play.countSecondPlay();
    // Every frame of the drags was played and only the presses and the paths' ends made objects:
    // the frames left out of the drawing phase are few.
    EXPECT_EQ(play.drawingFrames_, dragFrames(play.game(), source.walkers));
    EXPECT_LT(play.objectFrames_ * 10, play.drawingFrames_) << play.objectFrames_ << " frames made objects";
    if (source.wasBusy) source.wasBusy(play.game());
    for (int p = 0; p < kPhases; ++p) drawnStacks[p] = recordedStacks(p);
  }
  std::string table = name;
  table += ": allocations in the counted play, undrawn / drawn:";
  for (int p = 0; p < kPhases; ++p) {
    table.append("\n  ").append(kPhaseRows[p].name).append(": ");
    table.append(std::to_string(undrawn[p])).append(" / ").append(std::to_string(drawn[p]));
  }
  std::printf("%s\n", table.c_str());
  for (int p = 0; p < kPhases; ++p) {
    SCOPED_TRACE(kPhaseRows[p].name);
    if (kPhaseRows[p].logicAllocatesNothing) {
      EXPECT_EQ(undrawn[p], 0) << "the game's logic allocates; first stacks:\n" << undrawnStacks[p];
    }
    // Drawing adds nothing of its own either.
    EXPECT_EQ(drawn[p] - undrawn[p], 0) << "drawn " << drawn[p] << ", undrawn " << undrawn[p]
                                        << "; first stacks drawn:\n" << drawnStacks[p];
  }
}

TEST(FrameAllocation, NoPhaseOfPlayAllocatesAfterWarmUpDrawnOrNot) {
  const app::LevelSolution solution = levelSolution();
  PlaySource source;
  source.makeGame = [](app::HeadlessGame::Options options) {
    static const auto content = std::make_shared<fp::Resources::Cache>();  // read once for both games
    options.content = content;
    return std::make_unique<app::HeadlessGame>(options);
  };
  source.level = kShippedLevel;
  source.walkers = solution.walkers;
  expectNoAllocationAfterWarmUp("shipped level 12", source);
}

// The hazard test levels of tests/data/levels/rules, each with the ways that win it.
struct HazardLevel {
  const char* name;
  std::vector<std::vector<fp::Vec2>> walkers;
  std::function<void(fp::test::RuleLevel&)> wasBusy;
};
void PrintTo(const HazardLevel& l, std::ostream* os) { *os << l.name; }

// Each road's vehicles, once more than it holds: its pool was driven round again.
void roadsWentRound(fp::test::RuleLevel& w) {
  for (const char* name : {"Rock Road", "Bus Road"}) {
    auto* road = w.find<game::Road>(name);
    ASSERT_NE(road, nullptr) << name;
    EXPECT_GT(road->launches(), road->Total_vehicals) << name;
  }
  EXPECT_EQ(w.find<game::Road>("Once Road")->launches(), 1);
}

// Both groups of gates were entered and have closed behind what went through.
void gatesClosed(fp::test::RuleLevel& w) {
  for (const char* name : {"Barrier Group 1", "Barrier Group 2"}) {
    auto* group = w.find<game::BarrierList>(name);
    ASSERT_NE(group, nullptr) << name;
    EXPECT_TRUE(group->openBarrier) << name;
  }
}

// Both crates were pushed off where they started.
void cratesPushed(fp::test::RuleLevel& w) {
  const std::pair<const char*, fp::Vec2> crates[] = {{"Held Crate", {-100, -300}}, {"Free Crate", {0, 300}}};
  for (const auto& [name, start] : crates) {
    fp::SceneObject* crate = w.find(name);
    ASSERT_NE(crate, nullptr) << name;
    EXPECT_GT((crate->transform().position().xy() - w.world(start)).length(), 0.1f) << name;
  }
}

// The thieves walked their routes: each is nearer its route's end than where it started.
void thievesWalked(fp::test::RuleLevel& w) {
  const std::pair<fp::Vec2, fp::Vec2> routes[] = {{{0, -560}, {0, 300}}, {{250, 400}, {250, -450}}};
  const auto& thieves = w.level()->Non_Players;
  ASSERT_EQ(thieves.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(thieves[i]);
    const fp::Vec2 at = thieves[i]->transform().position().xy();
    EXPECT_LT((at - w.world(routes[i].second)).length(), (at - w.world(routes[i].first)).length()) << "thief " << i;
  }
}

class HazardFrameAllocation : public testing::TestWithParam<HazardLevel> {};

TEST_P(HazardFrameAllocation, NoPhaseOfPlayAllocatesAfterWarmUpDrawnOrNot) {
  const HazardLevel& level = GetParam();
  PlaySource source;
  source.makeGame = [name = std::string(level.name)](app::HeadlessGame::Options options) {
    // Their own content: a test level takes the place of the numbered levels in the cache.
    static const auto content = std::make_shared<fp::Resources::Cache>();
    options.content = content;
    fp::test::RuleLevel::Setup setup;
    setup.options = options;
    setup.level = 3;  // clear of the first levels' lessons
    return std::make_unique<fp::test::RuleLevel>(name, setup);
  };
  source.level = 3;
  source.walkers = level.walkers;
  source.wasBusy = [&level](app::HeadlessGame& game) { level.wasBusy(static_cast<fp::test::RuleLevel&>(game)); };
  expectNoAllocationAfterWarmUp(level.name, source);
}

INSTANTIATE_TEST_SUITE_P(
    Hazards, HazardFrameAllocation,
    testing::Values(HazardLevel{"hazards-roads", {{{420, -560}, {420, 480}}}, roadsWentRound},
                    HazardLevel{"hazards-gates", {{{-300, -560}, {-300, 480}}, {{300, -560}, {300, 480}}}, gatesClosed},
                    HazardLevel{"hazards-thieves", {{{-400, -560}, {-400, 480}}}, thievesWalked},
                    HazardLevel{"hazards-crates", {{{-420, -560}, {-420, 480}}}, cratesPushed}),
    [](const testing::TestParamInfo<HazardLevel>& info) {
      std::string n = info.param.name;
      std::erase(n, '-');
      return n;
    });

}  // namespace
