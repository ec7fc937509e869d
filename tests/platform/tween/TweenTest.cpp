#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace {

using fp::Ease;
using fp::LoopType;
using fp::Tweens::moveLocalY;

class Holder : public fp::Component {
 public:
  float value = 0;
};

class TweenTest : public ::testing::Test {
 protected:
  fp::Engine engine;
  fp::SceneObject* obj = engine.createObject("obj");
  [[nodiscard]] float y() const { return obj->transform().localPosition().y; }
  // Frames after the one a tween was made in until it ends: the first n with n * dt >= d.
  static int framesToEnd(double d, float dt) { return int(std::ceil(d / double(dt) - 1e-4)); }
};

struct TimingCase {
  float duration;
  float dt;
};

class TweenTimingTest : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTimingTest, ReachesEndExactlyOnFirstFrameWhereElapsedCoversDuration) {
  auto [d, dt] = GetParam();
  int completed = 0;
  moveLocalY(*obj, 10, d).setEase(Ease::Linear).onComplete([&] { ++completed; });
  const int n = framesToEnd(d, dt);
  for (int f = 1; f < n; ++f) {
    engine.runFrame(dt);
    ASSERT_LT(y(), 10.0f) << "frame " << f;
    ASSERT_NEAR(y(), 10.0f * f * dt / d, 1e-3f) << "frame " << f;
    ASSERT_EQ(completed, 0) << "frame " << f;
  }
  engine.runFrame(dt);
  EXPECT_EQ(y(), 10.0f);
  EXPECT_EQ(completed, 1);
  engine.runFrames(3, dt);
  EXPECT_EQ(y(), 10.0f);
  EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenTimingTest,
                         ::testing::Values(TimingCase{0.5f, 1 / 60.0f}, TimingCase{0.1f, 1 / 30.0f},
                                           TimingCase{1.0f, 0.3f}, TimingCase{0.25f, 0.1f},
                                           TimingCase{0.2f, 1 / 60.0f}, TimingCase{0.35f, 0.05f},
                                           TimingCase{0.016f, 1 / 60.0f}, TimingCase{0.0f, 1 / 60.0f}));

TEST_F(TweenTest, TweenMadeDuringUpdateCountsFromTheNextFrame) {
  struct Starter : fp::Component {
    fp::SceneObject* target = nullptr;
    bool done = false;
    void update() override {
      if (done) return;
      done = true;
      moveLocalY(*target, 4, 2 / 60.0f).setEase(Ease::Linear);
    }
  };
  obj->addComponent<Starter>()->target = obj;
  engine.runFrame(1 / 60.0f);
  EXPECT_EQ(y(), 0.0f);  // made this frame: no time has passed for it yet
  engine.runFrame(1 / 60.0f);
  EXPECT_NEAR(y(), 2.0f, 1e-4f);
  engine.runFrame(1 / 60.0f);
  EXPECT_EQ(y(), 4.0f);
}

TEST_F(TweenTest, OnPlayRunsBeforeFirstStepAndStartIsReadAfterDelay) {
  std::vector<std::string> events;
  float value = 1;
  auto* h = obj->addComponent<Holder>();
  fp::Tweens::to(fp::Handle<fp::Component>(h), [&] { return value; },
                 [&](float v) {
                   value = v;
                   events.push_back("set");
                 },
                 9, 0.5f)
      .setDelay(0.25f)
      .setEase(Ease::Linear)
      .onPlay([&] { events.push_back("play:" + std::to_string(int(value))); })
      .onComplete([&] { events.push_back("complete"); });
  engine.runFrames(5, 0.05f);  // 0.25 s: the delay is over in frame 5, which plays with 0 s gone
  value = 5;                   // not yet read: this is the start value
  ASSERT_EQ(events, (std::vector<std::string>{"play:1", "set"}));
  events.clear();
  value = 5;
  // Start was read as 1 in frame 5; moving the value now does not change the start.
  engine.runFrames(5, 0.05f);
  EXPECT_NEAR(value, 1 + 8 * 0.5f, 1e-4f);
  engine.runFrames(5, 0.05f);
  EXPECT_EQ(value, 9.0f);
  EXPECT_EQ(events.back(), "complete");
  EXPECT_EQ(std::count(events.begin(), events.end(), "complete"), 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  moveLocalY(*obj, 10, 0.1f).setDelay(0.1f).setEase(Ease::Linear);
  engine.runFrame(0.05f);
  obj->transform().setLocalPosition({0, 6, 0});  // moved during the delay
  engine.runFrame(0.05f);                          // delay over: plays from 6
  EXPECT_EQ(y(), 6.0f);
  engine.runFrame(0.05f);
  EXPECT_NEAR(y(), 8.0f, 1e-4f);
}

TEST_F(TweenTest, KillRunsNoCompletionAndKillCompleteRunsItOnce) {
  int plainDone = 0, completeDone = 0;
  fp::TweenRef plain = moveLocalY(*obj, 10, 1).onComplete([&] { ++plainDone; });
  auto* other = engine.createObject("other");
  fp::TweenRef completing = moveLocalY(*other, 3, 1).onComplete([&] { ++completeDone; });
  engine.runFrames(10);
  plain.kill();
  completing.kill(true);
  EXPECT_FALSE(plain.isActive());
  EXPECT_FALSE(completing.isActive());
  EXPECT_EQ(other->transform().localPosition().y, 3.0f);
  float stopped = y();
  engine.runFrames(120);
  EXPECT_EQ(plainDone, 0);
  EXPECT_EQ(completeDone, 1);
  EXPECT_EQ(y(), stopped);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweensWithoutCompleting) {
  auto* b = engine.createObject("b");
  auto* holder = b->addComponent<Holder>();
  int aDone = 0, bDone = 0, compDone = 0;
  moveLocalY(*obj, 5, 0.5f).onComplete([&] { ++aDone; });
  fp::Tweens::scale(*obj, {2, 2, 1}, 0.5f).onComplete([&] { ++aDone; });
  moveLocalY(*b, 5, 0.5f).onComplete([&] { ++bDone; });
  fp::Tweens::to(fp::Handle<fp::Component>(holder), [=] { return holder->value; },
                 [=](float v) { holder->value = v; }, 1, 0.5f)
      .onComplete([&] { ++compDone; });
  engine.runFrames(5);
  fp::Tweens::kill(*obj);
  fp::Tweens::kill(*holder);
  engine.runFrames(60);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(compDone, 0);
  EXPECT_EQ(bDone, 1);
  EXPECT_LT(y(), 5.0f);
  EXPECT_LT(holder->value, 1.0f);
  EXPECT_EQ(b->transform().localPosition().y, 5.0f);
}

struct LoopCase {
  int loops;
  LoopType type;
  float endValue;  // where the last loop leaves it: 0 = start, 10 = end
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsPassThroughTheRightValuesAndEndWhereTheyShould) {
  auto [loops, type, endValue] = GetParam();
  int done = 0;
  moveLocalY(*obj, 10, 0.4f).setEase(Ease::Linear).setLoops(loops, type).onComplete([&] { ++done; });
  for (int loop = 0; loop < loops; ++loop) {
    engine.runFrames(1, 0.1f);  // a quarter into this loop
    bool backwards = type == LoopType::Yoyo && loop % 2 == 1;
    ASSERT_NEAR(y(), backwards ? 7.5f : 2.5f, 1e-3f) << "loop " << loop;
    engine.runFrames(loop + 1 < loops ? 3 : 2, 0.1f);
    ASSERT_EQ(done, 0) << "loop " << loop;
  }
  engine.runFrame(0.1f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(y(), endValue);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenLoopTest,
                         ::testing::Values(LoopCase{2, LoopType::Yoyo, 0}, LoopCase{3, LoopType::Yoyo, 10},
                                           LoopCase{4, LoopType::Yoyo, 0}, LoopCase{3, LoopType::Restart, 10},
                                           LoopCase{1, LoopType::Restart, 10}));

TEST_F(TweenTest, ForeverLoopsNeverComplete) {
  int done = 0;
  fp::TweenRef r = moveLocalY(*obj, 1, 0.1f).setLoops(-1, LoopType::Yoyo).onComplete([&] { ++done; });
  engine.runFrames(600);
  EXPECT_TRUE(r.isActive());
  EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaled) {
  auto* u = engine.createObject("unscaled");
  moveLocalY(*obj, 10, 0.5f);
  moveLocalY(*u, 10, 0.5f).setUpdateUnscaled(true);
  engine.runFrames(3);
  float frozenAt = y();
  float unscaledAt = u->transform().localPosition().y;
  engine.setTimeScale(0);
  engine.runFrames(10);
  EXPECT_EQ(y(), frozenAt);
  EXPECT_GT(u->transform().localPosition().y, unscaledAt);
  engine.runFrames(30);
  EXPECT_EQ(u->transform().localPosition().y, 10.0f);
  engine.setTimeScale(1);
  engine.runFrames(60);
  EXPECT_EQ(y(), 10.0f);
}

TEST_F(TweenTest, TargetDestroyedMidFlightStopsQuietly) {
  auto* victim = engine.createObject("victim");
  auto* holder = victim->addComponent<Holder>();
  int calls = 0;
  moveLocalY(*victim, 10, 1).onComplete([&] { ++calls; });
  fp::Tweens::to(fp::Handle<fp::Component>(holder), [=] { return holder->value; },
                 [=, &calls](float v) {
                   holder->value = v;  // would touch freed memory if run after the destroy
                   ++calls;
                 },
                 1, 1)
      .onComplete([&] { ++calls; });
  engine.runFrames(5);
  engine.destroy(victim);
  engine.runFrame(1 / 60.0f);  // still alive during this frame
  int before = calls;
  engine.runFrames(120);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(engine.system<fp::TweenSystem>()->activeCount(), 0u);
}

// Fault: a walker's tween (on its body, or on another object) called back into the walker after
// the walker component was destroyed. With an owner the callbacks go with it; the motion goes on.
TEST_F(TweenTest, CallbacksOfADestroyedOwnerAreDroppedWhileTheTargetKeepsMoving) {
  auto* walker = engine.createObject("walker")->addComponent<Holder>();
  auto* walkerOfSequence = engine.createObject("walker 2")->addComponent<Holder>();
  std::vector<std::string> calls;
  moveLocalY(*obj, 10, 0.5f).setDelay(0.1f).setOwner(*walker).onPlay([&] { calls.push_back("play"); }).onComplete([&] {
    calls.push_back("complete");
  });
  fp::Tweens::sequence()
      .append(fp::Tweens::scale(*obj, {2, 2, 1}, 0.5f))
      .setOwner(*walkerOfSequence)
      .onComplete([&] { calls.push_back("sequence"); });
  engine.runFrame(1 / 60.0f);
  engine.destroy(walker);
  engine.destroy(walkerOfSequence);
  engine.runFrames(60);
  EXPECT_TRUE(calls.empty()) << calls.front();
  EXPECT_FLOAT_EQ(y(), 10.0f) << "the target still moved to its end";
  EXPECT_FLOAT_EQ(obj->transform().localScale().x, 2.0f);

  // An owner that lives sees its callbacks as before.
  auto* alive = engine.createObject("alive")->addComponent<Holder>();
  moveLocalY(*obj, 0, 0.2f).setOwner(*alive).onComplete([&] { calls.push_back("complete"); });
  engine.runFrames(20);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete"}));
}

TEST_F(TweenTest, SequenceRunsMembersInOrderEachStartingWhenThePreviousEnds) {
  std::vector<std::string> events;
  auto log = [&](std::string e) { return [&events, e] { events.push_back(e); }; };
  fp::Tweens::sequence()
      .append(moveLocalY(*obj, 2, 0.1f).setEase(Ease::Linear).onPlay(log("a.play")).onComplete(log("a.done")))
      .appendInterval(0.1f)
      .append(moveLocalY(*obj, 6, 0.2f).setEase(Ease::Linear).onPlay(log("b.play")).onComplete(log("b.done")))
      .onComplete(log("seq.done"));
  engine.runFrame(0.05f);
  EXPECT_NEAR(y(), 1.0f, 1e-4f);
  engine.runFrame(0.05f);
  EXPECT_EQ(y(), 2.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"a.play", "a.done"}));
  engine.runFrames(2, 0.05f);  // the pause
  EXPECT_EQ(y(), 2.0f);
  EXPECT_EQ(events.back(), "b.play");  // b read its start (2) in the frame the pause ended
  engine.runFrame(0.05f);
  EXPECT_NEAR(y(), 3.0f, 1e-4f);
  engine.runFrames(3, 0.05f);
  EXPECT_EQ(y(), 6.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"a.play", "a.done", "b.play", "b.done", "seq.done"}));
}

TEST_F(TweenTest, KillingASequenceStopsItsMembersQuietly) {
  int done = 0;
  fp::Sequence seq = fp::Tweens::sequence()
                         .append(moveLocalY(*obj, 2, 0.1f).onComplete([&] { ++done; }))
                         .append(moveLocalY(*obj, 4, 0.1f).onComplete([&] { ++done; }))
                         .onComplete([&] { ++done; });
  engine.runFrame(0.05f);
  seq.kill();
  engine.runFrames(20, 0.05f);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(seq.isActive());
  EXPECT_LT(y(), 2.0f);
}

TEST_F(TweenTest, CallbacksMayCreateKillAndCompleteOtherTweens) {
  auto* b = engine.createObject("b");
  auto* c = engine.createObject("c");
  auto* d = engine.createObject("d");
  int cDone = 0, dDone = 0, newDone = 0;
  fp::TweenRef cRef = moveLocalY(*c, 5, 1).onComplete([&] { ++cDone; });
  fp::TweenRef dRef = moveLocalY(*d, 5, 1).onComplete([&] { ++dDone; });
  moveLocalY(*obj, 1, 0.1f).onComplete([&] {
    cRef.kill();
    dRef.kill(true);
    moveLocalY(*b, 3, 0.1f).onComplete([&] {
      ++newDone;
      fp::Tweens::killAll();  // inside the pass, with other tweens still to be walked
    });
    for (int i = 0; i < 100; ++i) moveLocalY(*b, 50, 10);  // grows the pool mid-pass
  });
  engine.runFrames(6);  // 0.1 s: the first one completes in frame 6
  EXPECT_EQ(cDone, 0);
  EXPECT_EQ(dDone, 1);
  EXPECT_EQ(d->transform().localPosition().y, 5.0f);
  EXPECT_EQ(b->transform().localPosition().y, 0.0f);  // made this frame: starts counting next frame
  engine.runFrames(6);
  EXPECT_EQ(newDone, 1);
  EXPECT_EQ(b->transform().localPosition().y, 3.0f);  // the long ones were killed in the same pass
  engine.runFrames(2);
  EXPECT_EQ(engine.system<fp::TweenSystem>()->activeCount(), 0u);
}

TEST_F(TweenTest, RefToFinishedTweenStaysEmptyWhenItsSlotIsReused) {
  fp::TweenRef first = moveLocalY(*obj, 1, 0.01f);
  engine.runFrames(2);
  EXPECT_FALSE(first.isActive());
  fp::TweenRef second = moveLocalY(*obj, 2, 1);  // takes the freed slot
  EXPECT_TRUE(second.isActive());
  EXPECT_FALSE(first.isActive());
  first.kill();  // must not reach the new tween
  EXPECT_TRUE(second.isActive());
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  fp::Tween& t = moveLocalY(*obj, 10, 1);
  EXPECT_EQ(t.ease(), Ease::OutQuad);
  engine.runFrames(1, 0.25f);
  EXPECT_NEAR(y(), 10 * fp::ease::outQuad(0.25f), 1e-4f);
}

TEST_F(TweenTest, SnappingRoundsValues) {
  moveLocalY(*obj, 10, 1).setEase(Ease::Linear).setSnapping(true);
  engine.runFrames(1, 0.33f);
  EXPECT_EQ(y(), 3.0f);
}

// A playing tween steps from the system's lane; what it copied there must not go stale.
TEST_F(TweenTest, SettingsChangedWhilePlayingTakeEffectAndElapsedKeepsCounting) {
  fp::Tween& t = moveLocalY(*obj, 10, 1).setEase(Ease::OutQuad);
  engine.runFrames(3, 0.1f);
  EXPECT_NEAR(t.elapsed(), 0.3, 1e-6);
  EXPECT_NEAR(y(), 10 * fp::ease::outQuad(0.3f), 1e-4f);
  t.setEase(Ease::Linear).setSnapping(true);
  engine.runFrame(0.12f);
  EXPECT_NEAR(t.elapsed(), 0.42, 1e-6);
  EXPECT_EQ(y(), 4.0f);  // linear 4.2, snapped
  t.setUpdateUnscaled(true);
  engine.setTimeScale(0);
  engine.runFrame(0.1f);
  EXPECT_EQ(y(), 5.0f);  // unscaled: moved on (5.2) although game time stands
}

// A callback that destroys objects at once (a scene replaced mid-frame) must stop the tweens of
// those objects before they are stepped later in the same pass.
TEST_F(TweenTest, TargetDestroyedByACallbackInThePassIsNotSteppedAgain) {
  auto* victim = engine.createObject("victim");
  auto* holder = victim->addComponent<Holder>();
  int stepsAfter = 0;
  bool gone = false;
  // Targetless, so the scene change leaves it: it plays first and completes in frame 3.
  fp::Tweens::to(fp::Handle<fp::SceneObject>(), [] { return 0.0f; }, [](float) {}, 1, 0.05f).onComplete([&] {
    engine.replaceActiveScene("empty", -1);
    gone = true;
  });
  fp::Tweens::to(fp::Handle<fp::Component>(holder), [] { return 0.0f; },
                 [&](float) { stepsAfter += gone ? 1 : 0; }, 1, 10);
  moveLocalY(*victim, 10, 10);
  engine.runFrames(5, 0.02f);
  EXPECT_TRUE(gone);
  EXPECT_EQ(stepsAfter, 0);
  EXPECT_EQ(engine.system<fp::TweenSystem>()->activeCount(), 0u);
}

// Playing tweens step grouped by curve: every curve must drive its own tweens, also after the
// groups change (a tween ends, one changes its curve while playing).
TEST_F(TweenTest, EveryCurveDrivesItsOwnTweensWhileTheGroupsChange) {
  constexpr int kCurves = int(fp::EnumNames<Ease>::names.size());
  std::vector<fp::SceneObject*> objects;
  std::vector<fp::TweenRef> tweens;
  for (int i = 0; i < 3 * kCurves; ++i) {
    objects.push_back(engine.createObject("o"));
    // Curves in a scrambled order, so that lane order and curve order differ; a third end early.
    const Ease e = Ease((i * 7) % kCurves);
    tweens.push_back(moveLocalY(*objects.back(), 10, i % 3 == 0 ? 0.2f : 1).setEase(e));
  }
  // Each running tween at its own curve's value for `elapsed` seconds of its duration.
  auto expectOnCurves = [&](float elapsed, const char* when) {
    int running = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
      const fp::Tween* tween = tweens[i].get();
      if (!tween) continue;
      ++running;
      EXPECT_NEAR(objects[i]->transform().localPosition().y, 10 * fp::evaluate(tween->ease(), elapsed / tween->duration()),
                  1e-4f)
          << fp::EnumNames<Ease>::names[int(tween->ease())] << " " << when;
    }
    return running;
  };
  engine.runFrames(3, 0.05f);
  EXPECT_EQ(expectOnCurves(0.15f, "all running"), 3 * kCurves);
  engine.runFrames(2, 0.05f);  // the short ones end
  for (size_t i = 0; i < objects.size(); i += 3) EXPECT_EQ(objects[i]->transform().localPosition().y, 10.0f);
  for (size_t i = 1; i < objects.size(); i += 3) tweens[i].get()->setEase(Ease((i * 5 + 1) % kCurves));
  engine.runFrames(2, 0.05f);
  EXPECT_EQ(expectOnCurves(0.35f, "after the changes"), 2 * kCurves);
}

// Within one pass, a completion that changes a later tween's curve, or snaps it, takes effect
// on that tween's value in the same frame.
TEST_F(TweenTest, ACompletionThatChangesALaterTweensSettingsAppliesThemInTheSameFrame) {
  auto* other = engine.createObject("other");
  fp::TweenRef later;
  moveLocalY(*obj, 1, 0.1f).onComplete([&] { later.get()->setEase(Ease::Linear).setSnapping(true); });
  later = moveLocalY(*other, 10, 1).setEase(Ease::OutQuad);
  engine.runFrames(1, 0.05f);
  EXPECT_NEAR(other->transform().localPosition().y, 10 * fp::ease::outQuad(0.05f), 1e-4f);
  engine.runFrames(1, 0.07f);  // the first ends: the later one is linear and snapped at once
  EXPECT_EQ(y(), 1.0f);
  EXPECT_EQ(other->transform().localPosition().y, 1.0f);  // linear 1.2, snapped; OutQuad would give 2.3
}

}  // namespace
