// Timed sequences: which frame each wait ends on, and how a sequence ends with its owner.
#include <gtest/gtest.h>

#include <memory>

#include "CoreTestSupport.h"

namespace fp::test {
namespace {

/// Counts live instances, so a test can see a sequence's locals destroyed.
struct Sentinel {
  // Holds a reference, so the counter has to outlive the sequence in whose frame this object sits.
  explicit Sentinel(int& live) : live_(live) { ++live_; }
  ~Sentinel() { --live_; }
  int& live_;
};

// Has no behaviour of its own; it exists to own sequences, which run and end with it.
class Runner : public Component {};

// Fixture with one object and one sequence owner. Sequences write to the members below, either the
// frame index at which a wait ended or counts of steps and of live locals, and the tests compare
// these after running a known number of frames. Frames count from 0.
class Tasks : public EngineTest {
 protected:
  // The engine belongs to the base class, which is constructed first, so it can be used in this
  // initialiser.
  Runner* runner = engine.createObject("runner")->addComponent<Runner>();
  std::vector<long> steps;  // frame of each step
  // Two pairs of counters, for tests that must tell two sequences apart.
  int live = 0, count = 0, liveB = 0, countB = 0;
  // Sequences still running refer to the counters above: end them while those still exist.
  ~Tasks() override {
    while (!engine.activeScene().roots().empty()) engine.destroyImmediate(engine.activeScene().roots().back().get());
  }
};

// The awaiter is taken by value and so lives in the sequence's frame until it is awaited. A single
// entry in steps then shows both that the wait ended and on which frame.
Task waitsOnce(WaitAwaiter w, std::vector<long>* steps) {
  co_await std::move(w);
  steps->push_back(Engine::current().time().frameCount);
}

TEST_F(Tasks, RunsToItsFirstWaitAtOnce) {
  bool ran = false;
  // The pointer travels as a parameter, which the sequence copies into its frame; a capture would
  // vanish with the temporary lambda.
  runner->startCoroutine([](bool* r) -> Task {
    *r = true;
    co_await nextFrame();
  }(&ran));
  EXPECT_TRUE(ran);
  // No frame has run yet: the sequence is counted because it is suspended at its wait.
  EXPECT_EQ(engine.runningCoroutines(), 1u);
}

// Holds a function rather than an awaiter, because each test waits twice and an awaiter is moved
// from when used.
struct ShortWait {
  const char* name;
  WaitAwaiter (*make)();
};

class ShortWaits : public Tasks, public ::testing::WithParamInterface<ShortWait> {};

// A wait started between frames 0 and 1 ends in frame 1. One started by an update inside frame 2
// must not end in that same frame, although sequences are run later in it, but in frame 3.
TEST_P(ShortWaits, EndAtTheNextFrameWhetherStartedInOrBetweenFrames) {
  frame();
  runner->startCoroutine(waitsOnce(GetParam().make(), &steps));  // between frames 0 and 1
  frame();
  EXPECT_EQ(steps, std::vector<long>{1});
  auto* r = addRecorder(&runner->object(), "r");
  r->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    runner->startCoroutine(waitsOnce(GetParam().make(), &steps));  // inside frame 2
  };
  // Runs frames 2, 3 and 4, so a wait that ended one frame late would be seen as 4.
  engine.runFrames(3);
  EXPECT_EQ(steps, (std::vector<long>{1, 3}));
}

// The tiny waits are far shorter than a frame and must behave just like nextFrame.
INSTANTIATE_TEST_SUITE_P(Kinds, ShortWaits,
                         ::testing::Values(ShortWait{"nextFrame", [] { return nextFrame(); }},
                                           ShortWait{"zeroSeconds", [] { return waitSeconds(0); }},
                                           ShortWait{"tinyScaled", [] { return waitSeconds(1e-4); }},
                                           ShortWait{"tinyReal", [] { return waitRealSeconds(1e-4); }},
                                           ShortWait{"untilTrue", [] { return waitUntil([] { return true; }); }}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScaledCase {
  double wait;
  float dt;
  float scale;
  long endFrame;  // frame index (from 0) whose sequence pass ends the wait
};

class ScaledWaits : public Tasks, public ::testing::WithParamInterface<ScaledCase> {};

// For a wait of 0.1 with steps of 0.03, frame 2 ends at 0.09 and frame 3 at 0.12, so it ends on
// frame 3. With 0.02f the sum after frame 4 is a hair under 0.1, as that float is slightly below
// 0.02, yet frame 4 is still expected: the comparison must tolerate rounding.
TEST_P(ScaledWaits, LandOnTheFirstFrameAtOrPastTheWait) {
  const ScaledCase& k = GetParam();
  engine.setTimeScale(k.scale);
  runner->startCoroutine(waitsOnce(waitSeconds(k.wait), &steps));  // before frame 0
  // The frames beyond the expected one catch a wait that ends late.
  engine.runFrames(int(k.endFrame) + 5, k.dt);
  EXPECT_EQ(steps, std::vector<long>{k.endFrame});
}

// Started before frame 0: frame k ends at (k + 1) * dt * scale of scaled time.
INSTANTIATE_TEST_SUITE_P(Table, ScaledWaits,
                         ::testing::Values(ScaledCase{0.1, 0.02f, 1, 4}, ScaledCase{0.1, 0.03f, 1, 3},
                                           ScaledCase{1.0, 1 / 60.0f, 1, 59}, ScaledCase{0.5, 0.1f, 1, 4},
                                           ScaledCase{0.5, 0.1f, 0.5f, 9}, ScaledCase{0.05, 0.1f, 1, 0},
                                           ScaledCase{0.25, 1 / 30.0f, 2, 3}, ScaledCase{0.016, 0.016f, 1, 0}));

TEST_F(Tasks, RealTimeWaitsRunWhileTheTimeScaleIsZeroAndScaledOnesHold) {
  engine.setTimeScale(0);
  std::vector<long> real, scaled;
  runner->startCoroutine(waitsOnce(waitRealSeconds(0.1), &real));
  runner->startCoroutine(waitsOnce(waitSeconds(0.1), &scaled));
  engine.runFrames(30, 0.02f);
  // Five frames of 0.02 make 0.1 of real time, which is reached in frame 4.
  EXPECT_EQ(real, std::vector<long>{4});
  EXPECT_TRUE(scaled.empty());
  engine.setTimeScale(1);
  engine.runFrames(10, 0.02f);
  // Frames 0 to 29 added no scaled time. Counting begins with frame 30, and the fifth frame from
  // there is 34.
  EXPECT_EQ(scaled, std::vector<long>{34});
}

TEST_F(Tasks, WaitUntilEndsOnTheFirstFrameItsConditionHolds) {
  bool ready = false;
  runner->startCoroutine(waitsOnce(waitUntil([&] { return ready; }), &steps));
  engine.runFrames(5);
  EXPECT_TRUE(steps.empty());
  ready = true;
  engine.runFrames(2);
  // Frames 0 to 4 ran with the condition false, so frame 5 is the first to see it true.
  EXPECT_EQ(steps, std::vector<long>{5});
}

// An operation whose end the test decides by setting done.
struct Operation : AsyncOperation {
  bool done = false;
  [[nodiscard]] bool isDone() const override { return done; }
};

TEST_F(Tasks, WaitForEndsWhenTheOperationIsDone) {
  // Shared between the test, which finishes it, and the wait, which watches it.
  auto op = std::make_shared<Operation>();
  runner->startCoroutine(waitsOnce(waitFor(op), &steps));
  engine.runFrames(3);
  EXPECT_TRUE(steps.empty());
  op->done = true;
  engine.runFrames(2);
  // The operation finished between frames 2 and 3.
  EXPECT_EQ(steps, std::vector<long>{3});
}

// Never returns by itself. Its count is one for the start plus one for each frame it is resumed
// in, and its sentinel goes away only when the suspended frame is destroyed from outside.
Task loop(int* live, int* count) {
  Sentinel s(*live);
  for (;;) {
    ++*count;
    co_await nextFrame();
  }
}

TEST_F(Tasks, DeactivatingTheObjectEndsTheSequenceAndDestroysItsLocals) {
  runner->startCoroutine(loop(&live, &count));
  engine.runFrames(3);
  // The step at the start plus three frames.
  EXPECT_EQ(count, 4);
  EXPECT_EQ(live, 1);
  runner->object().setActive(false);
  // Checked with no frame in between: deactivation destroys the sequence at once.
  EXPECT_EQ(live, 0);
  EXPECT_EQ(engine.runningCoroutines(), 0u);
  runner->object().setActive(true);
  engine.runFrames(3);
  // Activating the object again does not bring the ended sequence back.
  EXPECT_EQ(count, 4);
}

TEST_F(Tasks, DeactivatingAParentEndsTheSequencesOfItsChildren) {
  auto* parent = engine.createObject("parent");
  auto* child = engine.createObject("child", parent);
  child->addComponent<Runner>()->startCoroutine(loop(&live, &count));
  parent->setActive(false);
  EXPECT_EQ(live, 0);
  engine.runFrames(2);
  // Only the step made at the start; the parent went inactive before any frame ran.
  EXPECT_EQ(count, 1);
}

TEST_F(Tasks, ReparentingUnderAnInactiveObjectEndsTheSequence) {
  auto* inactive = engine.createObject("inactive");
  inactive->setActive(false);
  runner->startCoroutine(loop(&live, &count));
  // The runner's own active flag is untouched; becoming inactive through the new parent is enough.
  runner->object().setParent(inactive);
  EXPECT_EQ(live, 0);
}

TEST_F(Tasks, DestroyingTheComponentEndsItsSequencesOnly) {
  auto* other = runner->object().addComponent<Runner>();
  runner->startCoroutine(loop(&live, &count));
  other->startCoroutine(loop(&liveB, &countB));
  engine.destroy(runner);
  engine.runFrames(3);
  EXPECT_EQ(live, 0);
  EXPECT_EQ(count, 2);  // the frame it was destroyed in still ran its step
  EXPECT_EQ(liveB, 1);
  // The start plus three full frames, so the sequence of the other component on the same object
  // was not disturbed.
  EXPECT_EQ(countB, 4);
}

TEST_F(Tasks, DestroyingTheObjectEndsTheSequence) {
  runner->startCoroutine(loop(&live, &count));
  engine.destroy(&runner->object());
  engine.runFrames(3);
  EXPECT_EQ(live, 0);
  EXPECT_EQ(count, 2);  // the frame it was destroyed in still ran its step
}

Task deactivateSelf(Component* owner, int* live, std::vector<std::string>* log) {
  Sentinel s(*live);
  log->push_back("before");
  co_await nextFrame();
  // This runs inside the sequence being ended, so its frame cannot be destroyed here; the
  // statements below still use its locals.
  owner->object().setActive(false);
  log->push_back("same step");  // the step in progress finishes
  co_await nextFrame();
  log->push_back("never");
}

// The entry "never" must stay out of the log, and the sentinel must be gone, though the end came
// from within.
TEST_F(Tasks, ASequenceThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  int live = 0;
  std::vector<std::string> log;
  runner->startCoroutine(deactivateSelf(runner, &live, &log));
  engine.runFrames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "same step"}));
  EXPECT_EQ(live, 0);
  EXPECT_EQ(engine.runningCoroutines(), 0u);
}

TEST_F(Tasks, StopAllCoroutinesEndsEverySequenceOfTheComponent) {
  runner->startCoroutine(loop(&live, &count));
  runner->startCoroutine(loop(&live, &count));
  EXPECT_EQ(live, 2);
  engine.runFrame(1 / 60.0f);
  runner->stopAllCoroutines();
  EXPECT_EQ(live, 0);
  engine.runFrames(3);
  // Two starts plus one frame with two steps; the three frames after the stop add nothing.
  EXPECT_EQ(count, 4);
}

Task stopsItself(Component* owner, int* live, int* count) {
  Sentinel s(*live);
  ++*count;
  // The sequence goes on to its next wait and is dropped there, so the second increment is not
  // reached.
  owner->stopAllCoroutines();
  co_await nextFrame();
  ++*count;
}

TEST_F(Tasks, StopAllCoroutinesFromInsideTheSequenceEndsIt) {
  runner->startCoroutine(stopsItself(runner, &live, &count));
  engine.runFrames(3);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(live, 0);
}

Task inner(std::vector<std::string>* log) {
  log->push_back("inner starts");
  co_await nextFrame();
  log->push_back("inner resumes");
}

Task outer(Component* owner, std::vector<std::string>* log) {
  log->push_back("outer starts");
  // Each inner sequence runs to its first wait before startCoroutine returns, which puts all
  // twenty "inner starts" lines before "outer goes on".
  for (int i = 0; i < 20; ++i) owner->startCoroutine(inner(log));  // grows the list it is run from
  log->push_back("outer goes on");
  co_await nextFrame();
  log->push_back("outer resumes");
}

TEST_F(Tasks, StartingSequencesFromInsideAnotherRunsThemToTheirFirstWait) {
  std::vector<std::string> log;
  // The outer sequence is started from a running sequence's step.
  runner->startCoroutine([](Component* o, std::vector<std::string>* l) -> Task {
    co_await nextFrame();
    o->startCoroutine(outer(o, l));
  }(runner, &log));
  // In this frame the starter resumes and starts the outer sequence, which starts the inner ones.
  // None of the new sequences resumes yet, though they were added while sequences were being run.
  engine.runFrame(1 / 60.0f);
  std::vector<std::string> expect{"outer starts"};
  for (int i = 0; i < 20; ++i) expect.push_back("inner starts");
  expect.push_back("outer goes on");
  EXPECT_EQ(log, expect);
  log.clear();
  // The first of these frames resumes them in the order they were started, outer first; the second
  // shows that nothing is left to run.
  engine.runFrames(2);
  expect = {"outer resumes"};
  for (int i = 0; i < 20; ++i) expect.push_back("inner resumes");
  EXPECT_EQ(log, expect);
  EXPECT_EQ(engine.runningCoroutines(), 0u);
}

TEST_F(Tasks, ASequenceCannotStartOnAnInactiveObject) {
  runner->object().setActive(false);
  runner->startCoroutine(loop(&live, &count));
  // The body does not even begin, unlike on an active object, where the first step would already
  // have made this 1.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(live, 0);
  EXPECT_EQ(engine.runningCoroutines(), 0u);
}

// A local that lives across a wait sits in the sequence's frame: its address tells frames apart.
Task notesItsFrame(const void** where) {
  int local = 0;
  *where = &local;
  co_await nextFrame();
  // This use after the wait is what makes local live across it; without it the variable need not
  // be in the frame, and its address would tell nothing.
  ++local;
}

// A frame far past the sizes kept for reuse.
Task holdsALargeFrame(const void** where) {
  char block[8192] = {};
  *where = block;
  co_await nextFrame();
  block[0] = 1;
}

TEST_F(Tasks, AnEndedSequencesFrameIsKeptAndTakenByTheNextOfItsSize) {
  const void *a = nullptr, *b = nullptr, *c = nullptr;
  runner->startCoroutine(notesItsFrame(&a));
  runner->startCoroutine(notesItsFrame(&b));
  EXPECT_NE(a, b);  // running at once: a frame each
  // The pool is shared by the whole process and may hold frames from earlier tests, so the checks
  // below compare against this count, not against zero.
  const size_t keptWhileRunning = detail::FramePool::kept();
  frame();
  frame();
  ASSERT_EQ(engine.runningCoroutines(), 0u);
  // Both sequences have finished, and each gave its frame back.
  EXPECT_EQ(detail::FramePool::kept(), keptWhileRunning + 2);

  runner->startCoroutine(notesItsFrame(&c));
  EXPECT_TRUE(c == a || c == b);
  // One of the two kept frames is in use again.
  EXPECT_EQ(detail::FramePool::kept(), keptWhileRunning + 1);

  // A large frame goes back to the heap: nothing more is kept.
  runner->startCoroutine(holdsALargeFrame(&a));
  frame();
  frame();
  EXPECT_EQ(engine.runningCoroutines(), 0u);
  // The small frame came back, making two again; the large one added nothing.
  EXPECT_EQ(detail::FramePool::kept(), keptWhileRunning + 2);
}

}  // namespace
}  // namespace fp::test
