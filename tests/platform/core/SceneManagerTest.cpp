// Scene loads through the scene manager with real files from tests/data/core/scenes.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"

namespace fp::test {
namespace {

using Trace = std::vector<std::string>;

// Fixture for scene changes. Every test begins with the build list read, Alpha active after one
// load, and an empty trace, so load counts start from 1 and traces hold only what the test causes.
// Tests take handles before a load and check afterwards which objects lived through it.
class Scenes : public EngineTest {
 protected:
  Scenes() {
    registerTestComponents();
    engine.resources().setContentRoot(FP_TEST_DATA "/core");
    // Non-fatal checks, because the fatal ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(engine.scenes().loadBuildList());
    EXPECT_TRUE(engine.scenes().loadNow("Alpha"));
    take();
  }
  SceneManager& scenes() { return engine.scenes(); }
};

TEST_F(Scenes, LoadNamesTheActiveSceneAndItsBuildIndex) {
  EXPECT_EQ(scenes().activeSceneName(), "Alpha");
  // The index is the scene's position in the build list checked on the next line.
  EXPECT_EQ(scenes().activeSceneIndex(), 0);
  EXPECT_EQ(scenes().buildList(), (std::vector<std::string>{"Alpha", "Beta", "Fields"}));
  EXPECT_NE(engine.findObject("Keeper"), nullptr);
  EXPECT_NE(engine.findObject("LocalChild"), nullptr);
  EXPECT_EQ(scenes().loadCount(), 1);
}

TEST_F(Scenes, MarkedObjectsSurviveALoadAndTheOthersDie) {
  SceneObject* keeper = engine.findObject("Keeper");
  engine.dontDestroyOnLoad(keeper);
  // Handles must be taken while the objects exist; after the load they tell who survived without
  // touching freed memory.
  Handle<SceneObject> hk(keeper), hl(engine.findObject("Local")), hc(engine.findObject("LocalChild"));
  // Lets Alpha's objects get their start call now, so that only beta.start appears in the trace
  // after the load.
  frame();
  take();
  ASSERT_TRUE(scenes().loadNow("Beta"));
  EXPECT_TRUE(hk);
  EXPECT_FALSE(hl);
  EXPECT_FALSE(hc);
  // The old scene is taken down before the new one wakes. Within it, every disable precedes the
  // first destroy, and the parent comes before its child both times. The keeper appears nowhere.
  EXPECT_EQ(take(), (Trace{"local.disable", "localChild.disable", "local.destroy", "localChild.destroy", "beta.awake",
                           "beta.enable"}));
  EXPECT_EQ(scenes().activeSceneName(), "Beta");
  EXPECT_EQ(keeper->scene(), &engine.persistentScene());
  frame();
  // The survivor is not started a second time, and it updates ahead of the new scene's objects.
  EXPECT_EQ(take(), (Trace{"beta.start", "keeper.update", "beta.update", "keeper.late", "beta.late"}));
}

// The mark is set on the child, but the root lives on as well, since the child could not stay in
// the hierarchy without it.
TEST_F(Scenes, MarkingAChildKeepsItsWholeRoot) {
  SceneObject* child = engine.findObject("LocalChild");
  engine.dontDestroyOnLoad(child);
  Handle<SceneObject> hc(child), hl(engine.findObject("Local"));
  ASSERT_TRUE(scenes().loadNow("Beta"));
  EXPECT_TRUE(hc);
  EXPECT_TRUE(hl);
}

TEST_F(Scenes, DelayedCallsAndSequencesOfSurvivorsGoOn) {
  auto* keeper = engine.findObject("Keeper")->getComponent<Recorder>();
  engine.dontDestroyOnLoad(&keeper->object());
  int calls = 0, steps = 0;
  keeper->invoke(0.05f, [&] { ++calls; });
  // The counter is passed as a parameter because parameters are copied into the sequence's own
  // frame. A capture would live in the lambda object, which is gone after this statement.
  keeper->startCoroutine([](int* s) -> Task {
    for (;;) {
      ++*s;
      co_await nextFrame();
    }
  }(&steps));
  ASSERT_TRUE(scenes().loadNow("Beta"));
  engine.runFrames(5);
  EXPECT_EQ(calls, 1);
  // One step at the start, before the load, and one in each of the five frames after it.
  EXPECT_EQ(steps, 6);
  // The sequence loops forever and holds a pointer to a local of this test, so it must end before
  // the test returns.
  keeper->stopAllCoroutines();
}

TEST_F(Scenes, ALoadAskedForDuringAFrameHappensAfterThatFrame) {
  auto* keeper = engine.findObject("Keeper")->getComponent<Recorder>();
  Handle<SceneObject> local(engine.findObject("Local"));
  frame();
  take();
  std::string seenInLate;
  // Asking from inside an update only records the request; late update of the same frame still
  // sees Alpha and a pending load.
  keeper->onUpdate = [&](Recorder&) { scenes().loadScene("Beta"); };
  keeper->onLate = [&](Recorder&) {
    seenInLate = scenes().activeSceneName();
    EXPECT_TRUE(scenes().hasPendingLoad());
  };
  frame();
  EXPECT_EQ(seenInLate, "Alpha");
  EXPECT_FALSE(scenes().hasPendingLoad());
  EXPECT_EQ(scenes().activeSceneName(), "Beta");
  EXPECT_FALSE(local);
  // Every update and late update of the old scene ran before it went; its roots go last to first.
  EXPECT_EQ(take(), (Trace{"keeper.update", "local.update", "localChild.update", "keeper.late", "local.late",
                           "localChild.late", "local.disable", "localChild.disable", "local.destroy",
                           "localChild.destroy", "keeper.disable", "keeper.destroy", "beta.awake", "beta.enable"}));
}

TEST_F(Scenes, ReloadActiveMakesFreshObjects) {
  Handle<SceneObject> oldKeeper(engine.findObject("Keeper"));
  // Between frames the reload is carried out before the call returns.
  scenes().reloadActive();
  EXPECT_FALSE(oldKeeper);
  EXPECT_NE(engine.findObject("Keeper"), nullptr);
  EXPECT_EQ(scenes().activeSceneName(), "Alpha");
  EXPECT_EQ(scenes().loadCount(), 2);
  // Exactly two roots, so nothing of the old copy of the scene is left beside the new one.
  EXPECT_EQ(engine.activeScene().roots().size(), 2u);
}

TEST_F(Scenes, ReloadAskedForDuringAFrameWaitsForItsEnd) {
  Handle<SceneObject> oldKeeper(engine.findObject("Keeper"));
  engine.findObject("Keeper")->getComponent<Recorder>()->onUpdate = [&](Recorder&) { scenes().reloadActive(); };
  frame();
  EXPECT_FALSE(oldKeeper);
  // One load by the fixture and one reload. The fresh keeper has no onUpdate callback, so it does
  // not ask again.
  EXPECT_EQ(scenes().loadCount(), 2);
}

TEST_F(Scenes, LoadByBuildIndex) {
  scenes().loadScene(1);
  EXPECT_EQ(scenes().activeSceneName(), "Beta");
  EXPECT_EQ(scenes().activeSceneIndex(), 1);
  EXPECT_EQ(engine.activeScene().buildIndex(), 1);
  LogCapture log;
  // Valid indices are 0 to 2. One past the end and a negative index are each logged once, and the
  // active scene stays.
  scenes().loadScene(3);
  scenes().loadScene(-1);
  EXPECT_EQ(scenes().activeSceneName(), "Beta");
  EXPECT_EQ(log.count("no scene at build index 3 (the build list has 3)"), 1);
  EXPECT_EQ(log.count("no scene at build index -1 (the build list has 3)"), 1);
}

// A scene name that fails to load, with the complete log expected for it, in order.
struct Unloadable {
  const char* name;
  std::vector<std::string> messages;
};

class UnloadableScenes : public Scenes, public ::testing::WithParamInterface<Unloadable> {};

TEST_P(UnloadableScenes, KeepTheCurrentScene) {
  Handle<SceneObject> keeper(engine.findObject("Keeper"));
  LogCapture log;
  auto* r = keeper->getComponent<Recorder>();
  r->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    scenes().loadScene(GetParam().name);
  };
  frame();
  // The second frame shows that the old scene keeps running and that the failed request is not
  // repeated, which would double the messages.
  frame();
  EXPECT_TRUE(keeper);
  EXPECT_EQ(scenes().activeSceneName(), "Alpha");
  EXPECT_EQ(scenes().loadCount(), 1);
  std::vector<std::string> lines;
  for (auto& l : log.lines()) lines.push_back(l.text);
  EXPECT_EQ(lines, GetParam().messages);
  // Comes after the log has been compared, as this is a second attempt. A direct load reports
  // failure through its return value.
  EXPECT_FALSE(scenes().loadNow(GetParam().name));
}

// The last argument turns the scene name into the test's name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, UnloadableScenes,
    ::testing::Values(
        Unloadable{"Missing",
                   {"scenes/Missing.json: cannot read " FP_TEST_DATA "/core/scenes/Missing.json (missing file)",
                    "scene 'Missing' cannot be loaded; staying in 'Alpha'"}},
        Unloadable{"Broken",
                   {"scenes/Broken.json:3:1: malformed JSON: syntax error while parsing object - unexpected end of "
                    "input; expected '}'",
                    "scene 'Broken' cannot be loaded; staying in 'Alpha'"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scenes, AnUnusableBuildListIsReported) {
  LogCapture log;
  // Points at content without a readable build list, after the fixture has already read a good
  // one.
  engine.resources().setContentRoot(FP_TEST_DATA "/core/bad");
  EXPECT_FALSE(scenes().loadBuildList());
  EXPECT_EQ(scenes().buildList().size(), 3u);  // the list read before is kept
  EXPECT_TRUE(log.contains("scenes/build.json: cannot read"));
}

}  // namespace
}  // namespace fp::test
