// Drawing a frame allocates nothing once the game has warmed up: 300 frames of level 12 with
// walkers walking allocate exactly as much drawn as undrawn.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "app/HeadlessGame.h"
#include "app/LevelValidator.h"
#include "game/cross_promotion/CP_Manager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {
// Allocations of the thread that runs the frames; the game's background threads (downloads,
// uploads) allocate on their own time and are not a frame's doing.
std::atomic<long> gAllocations{0};
thread_local bool tCounting = false;
}  // namespace

// While a thread counts, each of its allocations is counted.
// (The compiler pairs the inlined malloc with the delete below and warns of a mismatch it cannot see.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (tCounting) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The no-throw forms too (the standard library's temporary buffers use them): left to the
// sanitizer's allocator, they would be freed by the delete below from another allocator.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (tCounting) gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kLevel = 12;
constexpr int kFrames = 300;

app::LevelSolution levelSolution() {
  std::string error;
  for (auto& l : app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error))
    if (l.level == kLevel) return l;
  ADD_FAILURE() << "no solution for level " << kLevel << ": " << error;
  return {};
}

// Allocations over kFrames frames of the walk, in the second play of the level (the first warms up
// rasters, glyph runs and pools).
long allocationsWhileWalking(bool render, const app::LevelSolution& solution) {
  static const auto content = std::make_shared<fp::Resources::Cache>();  // read once for both games
  // The promotion exchange starts with the level; its answer is handled on this thread whenever it
  // comes. Against a closed loopback port it is refused at once, during the warm-up, instead of
  // whenever a name lookup gives up (seconds later, on a machine without a network).
  struct RefusedPromotion {
    RefusedPromotion() { game::CP_Manager::setAddressBase("http://127.0.0.1:1/"); }
    ~RefusedPromotion() { game::CP_Manager::setAddressBase(std::nullopt); }
  } refused;
  app::HeadlessGame::Options options;
  options.render = render;
  options.drawEveryFrame = true;  // headless games otherwise draw only the frames that are read
  options.content = content;
  app::HeadlessGame game(options);
  EXPECT_EQ(game.error(), "");
  long counted = 0;
  for (int play = 0; play < 2; ++play) {
    EXPECT_TRUE(game.startLevel(kLevel)) << game.error();
    for (const auto& path : solution.walkers) game.drag(path, 14, true, 1);
    const long before = gAllocations.load();
    tCounting = true;
    game.frames(kFrames);
    tCounting = false;
    counted = gAllocations.load() - before;
  }
  return counted;
}

TEST(FrameAllocation, DrawingWalkingFramesAllocatesNothingAfterWarmUp) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  const app::LevelSolution solution = levelSolution();
  ASSERT_FALSE(solution.walkers.empty());
  const long undrawn = allocationsWhileWalking(false, solution);
  const long drawn = allocationsWhileWalking(true, solution);
  EXPECT_EQ(drawn - undrawn, 0) << "drawn " << drawn << ", undrawn " << undrawn << " allocations in " << kFrames
                                << " frames";
}

}  // namespace
