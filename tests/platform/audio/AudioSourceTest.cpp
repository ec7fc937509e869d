/*
 * Steps an Engine frame by frame and checks when an AudioSource counts as playing. The fixture
 * hands an AudioSystem to the engine and puts one source on an object; the tests load clips
 * through the engine's resources, start them, run a set number of frames and then compare the
 * source's isPlaying() with the system's count of sounding voices. Voices belong to their source,
 * so stopping, disabling or destroying one source silences that source alone. A second fixture
 * reuses this setup for sources described in scene JSON, checking the fields, the automatic start
 * and the error texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"

namespace {

// Frame counts below are clip length times 60, so a 0.4 s clip lasts 24 of these steps.
constexpr float kFrame = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, and the two pointers below are made by calls on
  // the engine, so it has to stay first. Both pointers are borrowed; the engine's side owns what
  // they point to.
  fp::Engine engine;
  fp::AudioSystem* audio = engine.addSystem(std::make_unique<fp::AudioSystem>());
  fp::AudioSource* source = engine.createObject("speaker")->addComponent<fp::AudioSource>();

  // A failed load is recorded with the loader's own message and the null pointer is still
  // returned. EXPECT is used because gtest's ASSERT macros only compile in functions returning
  // void.
  std::shared_ptr<fp::AudioClip> clip(const std::string& path) {
    std::string error;
    auto c = fp::AudioClip::loadAsset(engine.resources(), path, error);
    EXPECT_TRUE(c) << error;
    return c;
  }
};

TEST_F(AudioSourceTest, OneShotSoundsUntilItsClipLengthOfEngineTimeHasPassed) {
  struct Case {
    const char* path;
    int lastPlayingFrame;  // frames of 1/60 s after which it still sounds; one more ends it
  };
  // The pair of checks brackets each length: the coin sounds after 14 frames and is over after 15,
  // so it lasts more than 14/60 s and at most 15/60 s.
  const Case cases[] = {{"Sounds/coin", 14}, {"Sounds/click", 3}, {"Sounds/level_won", 53}};
  engine.runFrames(7);  // start somewhere other than time zero
  // All cases share one source. Each ends with zero voices, so the next one starts from silence
  // and its isPlaying() can only speak for its own clip.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto sound = clip(c.path);
    source->playOneShot(*sound);
    EXPECT_TRUE(source->isPlaying());
    engine.runFrames(c.lastPlayingFrame, kFrame);
    EXPECT_TRUE(source->isPlaying());
    engine.runFrame(kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->soundingVoices(), 0u);
  }
}

TEST_F(AudioSourceTest, OverlappingOneShotsSoundUntilTheLastEnds) {
  auto coin = clip("Sounds/coin");
  source->playOneShot(*coin);
  // The coin lasts 15 frames. The first ends at frame 15 and the second, started at frame 10, at
  // frame 25; the steps below stop at 15, 24 and 25.
  engine.runFrames(10, kFrame);
  source->playOneShot(*coin);
  EXPECT_EQ(audio->soundingVoices(), 2u);
  engine.runFrames(5, kFrame);  // the first has ended, the second has 10 frames to go
  EXPECT_EQ(audio->soundingVoices(), 1u);
  EXPECT_TRUE(source->isPlaying());
  engine.runFrames(9, kFrame);
  EXPECT_TRUE(source->isPlaying());
  engine.runFrame(kFrame);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheSourcesOwnClip) {
  source->setClip(clip("Sounds/fail"));  // 0.4 s = 24 frames
  source->play();
  auto coin = clip("Sounds/coin");
  source->playOneShot(*coin);
  engine.runFrames(20, kFrame);
  source->play();  // restarting the clip leaves the one-shots alone: now 24 frames again
  // The coin ended at frame 15, so this one voice is the clip's. A count of two would mean play()
  // had stacked a new voice on the running one instead of replacing it.
  EXPECT_EQ(audio->soundingVoices(), 1u);
  // Without the restart the clip had only 4 of its 24 frames left, so still sounding after 23 more
  // proves it began again from the start.
  engine.runFrames(23, kFrame);
  EXPECT_TRUE(source->isPlaying());
  engine.runFrame(kFrame);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
  source->setClip(clip("Sounds/music"));
  source->setLoop(true);
  source->play();
  auto coin = clip("Sounds/coin");
  source->playOneShot(*coin);
  source->playOneShot(*coin);
  auto* other = engine.createObject("other")->addComponent<fp::AudioSource>();
  other->playOneShot(*coin);
  // Four voices: the looping clip, its two coins and the other source's coin.
  ASSERT_EQ(audio->soundingVoices(), 4u);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio->soundingVoices(), 1u);  // another source's sound is not ours to stop
  EXPECT_TRUE(other->isPlaying());
}

TEST_F(AudioSourceTest, MutedSourceKeepsSoundingOnTheSameClock) {
  auto coin = clip("Sounds/coin");
  source->playOneShot(*coin);
  engine.runFrames(5, kFrame);
  source->setMute(true);
  EXPECT_TRUE(source->mute());
  // These muted frames use up the coin's 15 just like audible ones. If muting held the clock, 10
  // frames would remain afterwards and the last check would fail.
  engine.runFrames(5, kFrame);
  EXPECT_TRUE(source->isPlaying());
  source->setMute(false);  // resumes where it is: 5 frames left, not 15
  engine.runFrames(4, kFrame);
  EXPECT_TRUE(source->isPlaying());
  engine.runFrame(kFrame);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingSourcePlaysOnAndAOneOffClipEnds) {
  source->setClip(clip("Sounds/music"));
  source->setLoop(true);
  source->play();
  // The music is 20 s long, so 65 s takes it past its end three times and leaves it 5 s into the
  // fourth pass.
  engine.runSeconds(65, 0.1f);
  EXPECT_TRUE(source->isPlaying());

  source->setLoop(false);
  // play() starts over from the beginning. Carrying on from 5 s would leave only 15 s, and the
  // check after 19.9 s would fail.
  source->play();
  engine.runSeconds(19.9, 0.1f);
  EXPECT_TRUE(source->isPlaying());
  engine.runSeconds(0.1, 0.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PausedGameTimeDoesNotHoldSounds) {
  // With a time scale of 0 the coin still ends after its 15 frames, so voices are timed by the
  // unscaled frame time.
  engine.setTimeScale(0);
  auto coin = clip("Sounds/coin");
  source->playOneShot(*coin);
  engine.runFrames(15, kFrame);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
  auto coin = clip("Sounds/coin");
  source->playOneShot(*coin);
  // No frame runs before the checks, so disabling has to silence the source at once.
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio->soundingVoices(), 0u);

  auto* doomed = engine.createObject("doomed")->addComponent<fp::AudioSource>();
  doomed->playOneShot(*coin);
  engine.destroy(&doomed->object());
  // One frame is far shorter than the coin's 15, so silence here comes from the destruction and
  // not from the clip running out.
  engine.runFrame(kFrame);
  EXPECT_EQ(audio->soundingVoices(), 0u);
}

TEST_F(AudioSourceTest, PlayWithoutAClipWarnsAndPlaysNothing) {
  fp::LogCapture log;
  source->play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.contains("play() without a clip"));
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
  source->setClip(clip("Sounds/fail"));
  source->play();
  // Setting a clip does not start it: the old sound ends and the new one waits for play().
  source->setClip(clip("Sounds/coin"));
  EXPECT_FALSE(source->isPlaying());
}

class AudioSceneTest : public AudioSourceTest {
 protected:
  // Scene text names components by type, so the types must be registered before parse(). This runs
  // before each test of the fixture, so registration has to bear being repeated in one process.
  void SetUp() override { fp::registerAudioComponents(); }
  std::shared_ptr<fp::Prototype> parse(const std::string& text, std::vector<std::string>& errors) {
    return fp::Prototype::parseText(text, "scenes/test.json", engine.resources(), errors);
  }
};

TEST_F(AudioSceneTest, SceneFileSetsTheFieldsAndPlayOnAwakeStartsTheClip) {
  std::vector<std::string> errors;
  auto proto = parse(R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "Sounds/music", "loop": true,
                                        "volume": 1.5, "mute": true}]},
      {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "Sounds/coin", "playOnAwake": false}]}]})",
                     errors);
  ASSERT_TRUE(proto);
  // The streamed text is evaluated only when the assertion fails, so front() is never called on an
  // empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  proto->instantiateAll(engine);
  auto* music = engine.findObject("Music")->getComponent<fp::AudioSource>();
  auto* quiet = engine.findObject("Quiet")->getComponent<fp::AudioSource>();
  ASSERT_TRUE(music && quiet);
  ASSERT_TRUE(music->clip());
  EXPECT_DOUBLE_EQ(music->clip()->length(), 20.0);
  EXPECT_TRUE(music->loop());
  EXPECT_TRUE(music->mute());
  EXPECT_FLOAT_EQ(music->volume(), 1.0f);  // clamped
  // Nothing called play(): the scene leaves playOnAwake out for Music, which shows that it
  // defaults to true.
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_FALSE(quiet->playOnAwake());
  engine.runSeconds(30);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSceneTest, BadClipFieldsAreErrorsNamingFileAndField) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // The json text is pasted into the scene as it stands, so a string value carries its own quotes.
  // One case is a well-formed path with no clip behind it, the other a value of the wrong type.
  const Case cases[] = {
      {R"("Sounds/missing_one")", "no audio clip 'Sounds/missing_one'"},
      {R"(12)", "expected an asset path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    auto proto = parse(std::string(R"({"objects": [{"components": [{"type": "AudioSource", "clip": )") + c.json +
                           "}]}]}",
                       errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("scenes/test.json:/objects/0/components/0/clip"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'AudioSource'"), std::string::npos) << errors[0];
  }
}

}  // namespace
