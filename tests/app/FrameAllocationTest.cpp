// A frame of real play allocates nothing once the game has warmed up (one play of everything):
// idle frames in the menu, frames while the walkers walk and while the level-complete panel is
// up, all on shipped level 12, drawn and undrawn.
#include <gtest/gtest.h>

#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "app/LevelValidator.h"
#include "game/cross_promotion/CP_Manager.h"
#include "game/level_play/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"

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

constexpr int kLevel = 12;

app::LevelSolution levelSolution() {
  std::string error;
  for (auto& l : app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error))
    if (l.level == kLevel) return l;
  ADD_FAILURE() << "no solution for level " << kLevel << ": " << error;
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

// One game played through every phase; each phase's frames are counted, what lies between them
// (loading a scene, the test's own bookkeeping) is not.
class CountedPlay {
 public:
  CountedPlay(bool render, const app::LevelSolution& solution) : solution_(solution) {
    static const auto content = std::make_shared<fp::Resources::Cache>();  // read once for both games
    app::HeadlessGame::Options options;
    options.render = render;
    options.drawEveryFrame = true;  // headless games otherwise draw only the frames that are read
    options.content = content;
    game_ = std::make_unique<app::HeadlessGame>(options);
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

    EXPECT_TRUE(game_->startLevel(kLevel)) << game_->error();
    for (const auto& path : solution_.walkers) drag(path);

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

  const app::LevelSolution& solution_;
  std::unique_ptr<app::HeadlessGame> game_;
  PhaseCounts counts_{};

 public:
  int drawingFrames_ = 0, objectFrames_ = 0;  // of the counted play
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

TEST(FrameAllocation, NoPhaseOfPlayAllocatesAfterWarmUpDrawnOrNot) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  // The promotion exchange starts with the level; its answer is handled on this thread whenever it
  // comes. Against a closed loopback port it is refused at once, during the warm-up, instead of
  // whenever a name lookup gives up (seconds later, on a machine without a network).
  struct RefusedPromotion {
    RefusedPromotion() { game::CP_Manager::setAddressBase("http://127.0.0.1:1/"); }
    ~RefusedPromotion() { game::CP_Manager::setAddressBase(std::nullopt); }
  } refused;
  const app::LevelSolution solution = levelSolution();
  ASSERT_FALSE(solution.walkers.empty());

  PhaseCounts undrawn{}, drawn{};
  std::array<std::string, kPhases> undrawnStacks, drawnStacks;
  {
    CountedPlay play(false, solution);
    undrawn = play.countSecondPlay();
    for (int p = 0; p < kPhases; ++p) undrawnStacks[p] = recordedStacks(p);
  }
  {
    CountedPlay play(true, solution);
    drawn = play.countSecondPlay();
    // Only the presses and the paths' ends make objects: the frames left out are few.
    EXPECT_GT(play.drawingFrames_, 100);
    EXPECT_LT(play.objectFrames_ * 10, play.drawingFrames_) << play.objectFrames_ << " frames made objects";
    for (int p = 0; p < kPhases; ++p) drawnStacks[p] = recordedStacks(p);
  }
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

}  // namespace
