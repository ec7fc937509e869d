/*
 * Checks TweenAnimation, Animator and ParticleSystem by building objects, mostly from JSON scene
 * text, and stepping an engine by fixed frame times. The fixture registers the component types,
 * parses the text into a prototype and instantiates it; the tests then fetch components from the
 * root objects and compare transforms, alpha or particles with values worked out from frames times
 * frame length. Timing is therefore part of the expectations: changing a duration, delay or frame
 * count in a test means working its numbers out again. Wrong names are covered too, as load errors
 * or as log lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "platform/tween/Animator.h"
#include "platform/tween/Fadeable.h"
#include "platform/tween/ParticleSystem.h"
#include "platform/tween/SpriteSwappable.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenComponents.h"

namespace {

// A stand-in for a UI image: something with an alpha, and a sprite to swap.
class Tinted : public fp::Component, public fp::Fadeable, public fp::SpriteSwappable {
 public:
  float a = 1;
  std::string spritePath;
  [[nodiscard]] float alpha() const override { return a; }
  void setAlpha(float v) override { a = v; }
  void setSpritePath(const std::string& p) override { spritePath = p; }
};

class TweenComponentsTest : public ::testing::Test {
 protected:
  // Registration has to come before parsing, since scene text refers to component types by name.
  // It runs again before each test, so both calls must bear repetition within one process.
  void SetUp() override {
    fp::registerTweenComponents();
    fp::ComponentRegistry::get().add<Tinted>("TestTinted");
  }
  // Parse errors are reported without ending the test, and a null prototype gives an empty vector.
  // A test that asserts the size before taking roots[0] stops there instead of reading past the
  // end.
  std::vector<fp::SceneObject*> load(const std::string& text) {
    std::vector<std::string> errors;
    auto proto = fp::Prototype::parseText(text, "test.json", engine.resources(), errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    return proto ? proto->instantiateAll(engine) : std::vector<fp::SceneObject*>{};
  }
  // Parses without instantiating: the prototype is dropped because only the collected errors
  // matter.
  std::vector<std::string> loadErrors(const std::string& text) {
    std::vector<std::string> errors;
    (void)fp::Prototype::parseText(text, "bad.json", engine.resources(), errors);
    return errors;
  }
  fp::Engine engine;
};

// "In" starts by itself through playOnEnable; the other two wait for restart. "Out" takes 0.15 s
// in all, delay included. "Rise" names no ease, which does no harm because it is checked only at
// the ends of its loops, not in between.
const char* kPanel = R"({"objects": [{"name": "Panel", "position": [0, 0],
  "components": [
    {"type": "TestTinted"},
    {"type": "TweenAnimation", "playOnEnable": "In", "animations": [
      {"name": "In", "kind": "Scale", "from": 0, "to": 1, "duration": 0.2, "ease": "Linear"},
      {"name": "Out", "kind": "Fade", "from": 1, "to": 0, "duration": 0.1, "ease": "Linear", "delay": 0.05},
      {"name": "Rise", "kind": "MoveLocal", "from": [0, -2], "to": [0, 3], "duration": 0.1,
       "loops": 2, "loopType": "Yoyo"}]}]}]})";

TEST_F(TweenComponentsTest, TweenAnimationPlaysOnEnableAndRestartsByName) {
  auto roots = load(kPanel);
  ASSERT_EQ(roots.size(), 1u);
  fp::SceneObject* panel = roots[0];
  auto* anim = panel->getComponent<fp::TweenAnimation>();
  auto* tint = panel->getComponent<Tinted>();
  ASSERT_TRUE(anim && tint);
  EXPECT_EQ(panel->transform().localScale().x, 0.0f);  // "In" set its from value on enable
  // 6 frames of 0.02 s are 0.12 s of the 0.2 s linear scale, hence 0.6.
  engine.runFrames(6, 0.02f);
  EXPECT_NEAR(panel->transform().localScale().x, 0.6f, 1e-4f);

  int outDone = 0;
  ASSERT_TRUE(anim->restart("Out", [&] { ++outDone; }));  // kills "In" mid-way
  float scaleAtKill = panel->transform().localScale().x;
  // 0.2 s covers the 0.05 s delay and the 0.1 s fade. It would also have been enough for "In" to
  // reach 1, so an unchanged scale shows that it really stopped.
  engine.runFrames(10, 0.02f);
  EXPECT_EQ(panel->transform().localScale().x, scaleAtKill);
  EXPECT_EQ(tint->a, 0.0f);
  EXPECT_EQ(outDone, 1);

  anim->restart("In");
  EXPECT_EQ(panel->transform().localScale().x, 0.0f);  // from its start again
  engine.runFrames(10, 0.02f);
  EXPECT_EQ(panel->transform().localScale().x, 1.0f);
  EXPECT_FALSE(anim->isPlaying());

  anim->restart("Rise");  // yoyo twice: back where it began
  // One loop lasts 0.1 s, so 5 frames end at the turning point, y = 3, and 5 more bring it back to
  // -2.
  engine.runFrames(5, 0.02f);
  EXPECT_NEAR(panel->transform().localPosition().y, 3.0f, 1e-4f);
  engine.runFrames(5, 0.02f);
  EXPECT_EQ(panel->transform().localPosition().y, -2.0f);
}

TEST_F(TweenComponentsTest, UnknownAnimationNameIsLoggedAndChangesNothing) {
  auto roots = load(kPanel);
  auto* anim = roots[0]->getComponent<fp::TweenAnimation>();
  // The capture must exist before restart is called, or the logged line would be missed.
  fp::LogCapture capture;
  EXPECT_FALSE(anim->restart("Sideways"));
  EXPECT_TRUE(capture.contains("Sideways"));
}

TEST_F(TweenComponentsTest, BadAnimationEntriesAreErrorsNamingTheLocation) {
  struct Case {
    const char* entry;
    // Text that the first error must contain: a path to the faulty field, where 0 is the entry's
    // index in the array, or the message itself when the field is absent.
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"name": "In", "to": 1, "kind": "Wobble"})", "/animations/0/kind"},
      {R"({"name": "In", "to": 1, "colour": 1})", "/animations/0/colour"},
      {R"({"name": "In"})", "missing 'to'"},
      {R"({"name": "In", "to": "up"})", "/animations/0/to"},
  };
  for (auto& c : cases) {
    // The entry is spliced into the animations array, and the tail closes the array, component,
    // object and root in turn.
    auto errors = loadErrors(std::string(R"({"objects": [{"name": "P", "components": [{"type": "TweenAnimation",
      "animations": [)") + c.entry + "]}]}]}");
    ASSERT_FALSE(errors.empty()) << c.entry;
    // Only the first error is looked at, so an entry should hold a single mistake.
    EXPECT_NE(errors.front().find(c.fragment), std::string::npos) << errors.front();
  }
}

// How an authored animation plays is a TweenDef read by its field names: what an entry leaves
// out is the TweenDef's default, and the entry's settings reach the tween it plays.
TEST_F(TweenComponentsTest, AnAnimationEntryPlaysByItsTweenDefWithDefaultsForWhatItLeavesOut) {
  auto roots = load(R"({"objects": [{"name": "Panel", "components": [{"type": "TweenAnimation", "animations": [
      {"name": "Bare", "kind": "MoveLocal", "to": [0, 10]},
      {"name": "Paused", "kind": "MoveLocal", "from": [0, 0], "to": [2.6, 0], "duration": 0.1,
       "ease": "Linear", "updateUnscaled": true, "snapping": true, "delay": 0.04}]}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* anim = roots[0]->getComponent<fp::TweenAnimation>();
  const fp::TweenAnimationEntry* bare = anim->find("Bare");
  ASSERT_NE(bare, nullptr);
  // The cast limits the comparison to the TweenDef part, leaving out fields such as the name that
  // belong to the entry alone.
  EXPECT_EQ(static_cast<const fp::TweenDef&>(*bare), fp::TweenDef{});
  EXPECT_FLOAT_EQ(bare->duration, 0.3f);

  // No duration is set here although "Paused" has 0.1: duration lies outside the compared
  // TweenDef, which is why it is checked separately for "Bare".
  fp::TweenDef paused;
  paused.ease = fp::Ease::Linear;
  paused.updateUnscaled = true;
  paused.snapping = true;
  paused.delay = 0.04f;
  EXPECT_EQ(static_cast<const fp::TweenDef&>(*anim->find("Paused")), paused);
  // Real time and whole units: it moves while the game is paused, in steps of one.
  engine.setTimeScale(0);
  anim->restart("Paused");
  engine.runFrames(4, 0.02f);  // 0.04 s of delay, then 0.04 s of 0.1 s: 1.04 -> 1
  EXPECT_EQ(roots[0]->transform().localPosition().x, 1.0f);
  // The end value is rounded as well: the tween rests on 3, not on the authored 2.6.
  engine.runFrames(10, 0.02f);
  EXPECT_EQ(roots[0]->transform().localPosition().x, 3.0f) << "2.6 snapped";
}

// Body rests at y = 0.5, so its motions are offsets from there. "Walk" and "Push" give no trigger
// of their own and are reached by state name. "Idle" lists no limbs, so the legs must stay still
// in it.
const char* kWalker = R"({"objects": [{"name": "Walker", "components": [
    {"type": "Animator", "initial": "Idle", "states": [
      {"name": "Idle", "motion": "Bob", "amplitude": 0.05, "frequency": 1, "body": "Body"},
      {"name": "Walk", "motion": "Walk", "amplitude": 0.1, "frequency": 2, "swing": 30,
       "body": "Body", "limbs": ["LegL", "LegR"], "sprite": {"child": "Body", "path": "Walkers/Blue/Walk"}},
      {"name": "Push", "motion": "Squash", "amplitude": 0.2, "frequency": 3, "swing": -15,
       "body": "Body", "limbs": ["LegL", "LegR"]},
      {"name": "Collide", "trigger": "Collide", "motion": "Shake", "amplitude": 0.1, "frequency": 12,
       "swing": 40, "body": "Body"}]}],
  "children": [
    {"name": "Body", "position": [0, 0.5], "components": [{"type": "TestTinted"}]},
    {"name": "LegL", "position": [-0.2, 0]}, {"name": "LegR", "position": [0.2, 0]}]}]})";

TEST_F(TweenComponentsTest, AnimatorTriggersChangeStateAndMoveParts) {
  auto roots = load(kWalker);
  fp::SceneObject* walker = roots[0];
  auto* animator = walker->getComponent<fp::Animator>();
  fp::SceneObject* body = walker->find("Body");
  fp::SceneObject* legL = walker->find("LegL");
  fp::SceneObject* legR = walker->find("LegR");
  engine.runFrame(1 / 60.0f);
  EXPECT_EQ(animator->currentState(), "Idle");
  // With the frame above this makes 15 frames of 1/60 s, or 0.25 s, where the bob peaks at its
  // amplitude of 0.05.
  engine.runFrames(14);  // a quarter cycle of the 1 Hz breath
  EXPECT_NEAR(body->transform().localPosition().y, 0.5f + 0.05f, 0.005f);
  EXPECT_EQ(legL->transform().localRotation(), 0.0f);

  // The trigger acts at once: state, sprite and rest position are checked before another frame
  // runs.
  animator->setTrigger("Walk");
  EXPECT_EQ(animator->currentState(), "Walk");
  EXPECT_EQ(body->getComponent<Tinted>()->spritePath, "Walkers/Blue/Walk");
  EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 1e-5f);  // back to rest on entering
  engine.runFrames(8);  // an eighth-ish of a second: legs apart
  float l = legL->transform().localRotation(), r = legR->transform().localRotation();
  EXPECT_GT(std::abs(l), 10.0f);
  EXPECT_NEAR(l, -r, 1e-3f);  // they swing in turn
  EXPECT_GT(body->transform().localPosition().y, 0.5f);

  animator->setTrigger("Push");
  engine.runFrames(5);
  EXPECT_NEAR(body->transform().localRotation(), -15.0f, 1e-3f);  // leaning into it
  EXPECT_LT(body->transform().localScale().y, 1.0f);

  animator->setTrigger("Collide");
  // 3 frames are 0.05 s, or 0.6 of a 12 Hz cycle, away from the points where a sine crosses zero.
  engine.runFrames(3);
  EXPECT_NE(body->transform().localPosition().x, 0.0f);  // shaking
  engine.runFrames(60);
  EXPECT_NEAR(body->transform().localRotation(), 40.0f, 1e-3f);  // then tilted over
  EXPECT_NEAR(body->transform().localPosition().x, 0.0f, 1e-5f);
  EXPECT_EQ(body->transform().localScale().y, 1.0f);  // the push's squash is undone
}

TEST_F(TweenComponentsTest, AnimatorUnknownTriggerLogsAndKeepsState) {
  auto roots = load(kWalker);
  auto* animator = roots[0]->getComponent<fp::Animator>();
  engine.runFrame(1 / 60.0f);
  animator->setTrigger("Walk");
  // Created after the valid trigger, so that the single line expected below can only come from
  // "Fly".
  fp::LogCapture capture;
  animator->setTrigger("Fly");
  EXPECT_EQ(animator->currentState(), "Walk");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, fp::LogLevel::Debug);
  EXPECT_NE(capture.lines()[0].text.find("Fly"), std::string::npos);
}

TEST_F(TweenComponentsTest, ParticleBurstHasCountAndDiesAfterLifetime) {
  auto roots = load(R"({"objects": [{"name": "Fx", "position": [1, 2], "components": [
    {"type": "ParticleSystem", "count": 12, "lifetime": 0.5, "speed": 2, "spread": 90, "gravity": 0,
     "startSize": 0.4, "endSize": 0, "startColor": "#ff0000", "endColor": "#ff000000",
     "sprite": "Slicing/Fx/Sparkle", "playOnAwake": true}]}]})");
  auto* ps = roots[0]->getComponent<fp::ParticleSystem>();
  ASSERT_TRUE(ps->isPlaying());
  ASSERT_EQ(ps->particles().size(), 12u);
  EXPECT_EQ(ps->sprite, "Slicing/Fx/Sparkle");
  // At half of the lifetime the distance is 2 * 0.25 = 0.5, the size has gone from 0.4 to 0.2 and
  // alpha from 1 to 0.5.
  engine.runFrames(15, 1 / 60.0f);  // 0.25 s: half way
  ASSERT_EQ(ps->particles().size(), 12u);
  for (const fp::Particle& p : ps->particles()) {
    // Particle positions are in world space, so the emitter's own position is taken off first.
    fp::Vec2 d = p.position - fp::Vec2{1, 2};
    EXPECT_NEAR(d.length(), 2 * 0.25f, 1e-3f);
    // A spread of 90 means 45 degrees to either side of straight up: at distance 0.5, d.y must be
    // at least about 0.354.
    EXPECT_GE(d.y, d.length() * std::cos(45 * fp::kDegToRad) - 1e-4f);  // within the 90 degree cone
    EXPECT_NEAR(p.size, 0.2f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  }
  // 29 frames in total, about 0.483 s: one frame short of the lifetime, so none may have died yet.
  engine.runFrames(14, 1 / 60.0f);
  EXPECT_EQ(ps->particles().size(), 12u);
  engine.runFrame(1 / 60.0f);  // 30 frames = 0.5 s: all gone in this frame
  EXPECT_FALSE(ps->isPlaying());
  ps->play();
  // A second play adds its burst to the live one instead of replacing it: 12 + 12 = 24.
  ps->play();
  EXPECT_EQ(ps->particles().size(), 24u);
  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(TweenComponentsTest, ParticleGravityPullsDown) {
  auto* o = engine.createObject("fx");
  auto* ps = o->addComponent<fp::ParticleSystem>();
  ps->count = 5;
  ps->spread = 0;
  ps->speed = 1;
  ps->gravity = 10;
  // Longer than the 0.5 s simulated, so particles are still alive for the loop to check.
  ps->lifetime = 2;
  ps->play();
  // After 0.5 s the rise of 0.5 is outweighed by a fall of about 10 * 0.25 / 2 = 1.25, leaving
  // them near -0.75.
  engine.runFrames(30);
  for (const fp::Particle& p : ps->particles()) EXPECT_LT(p.position.y, 0.0f);  // up at 1, down at 10
}

}  // namespace
