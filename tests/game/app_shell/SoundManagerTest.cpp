/*
 * Checks the sound player: the two stored switches, one-shot effects on one source, music on
 * another, and the single shared instance. The fixture wakes a player with looping music on a
 * silent mixer, and the tests then write switches to the store and ask for sounds. Effects are
 * counted as sounding voices without the music, so a count rises with each effect played and falls
 * when one ends or is stopped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SoundRig.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"

namespace {

class SoundManagerTest : public ::testing::Test {
 protected:
  // Both helpers store 0 for on and 1 for off. They touch only the store: effects look there at
  // each play, while the tests call BGSound() to make running music follow.
  void setSound(bool on) { store->setInt("Sound", on ? 0 : 1); }
  void setMusic(bool on) { store->setInt("Music", on ? 0 : 1); }

  // Made current before the rig below is built, because the player reads the music switch as it is
  // enabled.
  std::unique_ptr<fp::SettingsStore> store = gametest::currentInMemoryStore();
  fp::Engine engine;
  gametest::SoundRig rig = gametest::makeSoundRig(engine, true);
};

// ---- switches -------------------------------------------------------------------------------

struct CheckCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  int stored;  // -1: never written
  bool on;
};

class SoundCheckTest : public SoundManagerTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SoundCheckTest, ZeroOrAbsentIsOnAnythingElseIsOff) {
  const CheckCase c = GetParam();
  for (const char* key : {"Sound", "Music"}) {
    // The store is new for each case, so skipping the write leaves the key truly absent.
    if (c.stored >= 0) store->setInt(key, c.stored);
    const bool isSound = std::string(key) == "Sound";
    EXPECT_EQ(rig.manager->SoundCheck(isSound), c.on) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Values, SoundCheckTest,
                         ::testing::Values(CheckCase{"absent", -1, true}, CheckCase{"zero", 0, true},
                                           CheckCase{"one", 1, false}, CheckCase{"two", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two halves mirror each other, so a lookup that used the wrong key would fail in one of them.
TEST_F(SoundManagerTest, EachSwitchIsReadOnlyForItsOwnSource) {
  setSound(false);
  EXPECT_FALSE(rig.manager->SoundCheck(true));
  EXPECT_TRUE(rig.manager->SoundCheck(false));
  setSound(true);
  setMusic(false);
  EXPECT_TRUE(rig.manager->SoundCheck(true));
  EXPECT_FALSE(rig.manager->SoundCheck(false));
}

// ---- effects --------------------------------------------------------------------------------

TEST_F(SoundManagerTest, SoundOffSilencesEveryEffectAndTheSettingIsReadAtEachPlay) {
  // Numbered effects and a clip passed directly obey the same switch. Later only the store changes
  // before effect 4 is heard, which shows that no earlier reading is kept.
  setSound(false);
  for (int i = 0; i < 7; ++i) rig.manager->PlaySingleSound(i, false);
  rig.manager->PlayCustomSound(rig.manager->SoundClips[2]);
  EXPECT_EQ(rig.effects(), 0u);
  EXPECT_FALSE(rig.other->isPlaying());
  setSound(true);
  rig.manager->PlaySingleSound(4, false);
  EXPECT_EQ(rig.effects(), 1u);
}

TEST_F(SoundManagerTest, TwoEffectsWithoutCompPlayOverlapInOneFrame) {
  rig.manager->PlaySingleSound(3, false);
  rig.manager->PlaySingleSound(3, false);
  EXPECT_EQ(rig.effects(), 2u);
  engine.runFrames(2);
  EXPECT_EQ(rig.effects(), 2u);  // both still sounding: one-shots overlap
}

struct CompPlayCase {
  const char* name;
  bool effectSounding;  // an effect is playing on the effects source when the request comes
  bool CompPlay;
  // Includes the effect that was already sounding.
  size_t effectsAfter;
};

class CompPlayTest : public SoundManagerTest, public ::testing::WithParamInterface<CompPlayCase> {};

// With effect 1 sounding, a CompPlay request is skipped and the count stays 1; a plain request
// overlaps and makes it 2. Music plays in all four cases, so a check that also looked at the music
// source would fail the quiet CompPlay row.
TEST_P(CompPlayTest, CompPlaySkipsOnlyWhileTheEffectsSourcePlays) {
  const CompPlayCase c = GetParam();
  if (c.effectSounding) rig.manager->PlaySingleSound(1, false);
  engine.runFrames(1);
  rig.manager->PlaySingleSound(0, c.CompPlay);
  EXPECT_EQ(rig.effects(), c.effectsAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompPlayTest,
                         ::testing::Values(CompPlayCase{"QuietSourceCompPlay", false, true, 1},
                                           CompPlayCase{"QuietSourcePlain", false, false, 1},
                                           CompPlayCase{"BusySourceCompPlay", true, true, 1},
                                           CompPlayCase{"BusySourcePlain", true, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, CompPlayPlaysAgainOnceTheEffectHasEnded) {
  // A one-second clip replaces the long one so that it can end within the test. After 1.1 seconds
  // the count is back to 0, so the final 1 is a new voice and not the first still sounding.
  rig.manager->SoundClips[0] = gametest::silentClip(1, "short click");
  rig.manager->PlaySingleSound(0, false);
  rig.manager->PlaySingleSound(0, true);
  EXPECT_EQ(rig.effects(), 1u);
  engine.runSeconds(1.1);
  EXPECT_FALSE(rig.other->isPlaying());
  rig.manager->PlaySingleSound(0, true);
  EXPECT_EQ(rig.effects(), 1u);
  EXPECT_TRUE(rig.other->isPlaying());
}

TEST_F(SoundManagerTest, MusicIsNeverPlayedAsAnEffectAndStopEndsOnlyEffects) {
  rig.manager->PlaySingleSound(5, false);
  rig.manager->PlaySingleSound(6, false);
  ASSERT_TRUE(rig.bg->isPlaying());
  // Stopping clears both overlapping one-shots at once; the music has its own source and is not
  // touched.
  rig.manager->StopSingleSound();
  EXPECT_FALSE(rig.other->isPlaying());
  EXPECT_EQ(rig.effects(), 0u);
  EXPECT_TRUE(rig.bg->isPlaying());
}

TEST_F(SoundManagerTest, EffectNumberWithoutAClipPlaysNothingAndSaysSo) {
  fp::LogCapture log;
  // The clips are numbered 0 to 6, so 7 is the first number past the end and -1 lies just before
  // the start.
  rig.manager->PlaySingleSound(7, false);
  rig.manager->PlaySingleSound(-1, false);
  EXPECT_EQ(rig.effects(), 0u);
  EXPECT_TRUE(log.contains("no clip for effect 7"));
  EXPECT_TRUE(log.contains("no clip for effect -1"));
}

// ---- music ----------------------------------------------------------------------------------

TEST_F(SoundManagerTest, MusicMuteFollowsTheSettingAndKeepsPlaying) {
  ASSERT_TRUE(rig.bg->isPlaying());
  EXPECT_FALSE(rig.bg->mute());
  setMusic(false);
  // Applies the stored switch to the music source. It mutes instead of stopping, so the source is
  // still playing when the switch comes back on.
  rig.manager->BGSound();
  EXPECT_TRUE(rig.bg->mute());
  EXPECT_TRUE(rig.bg->isPlaying());
  engine.runSeconds(0.5);
  setMusic(true);
  rig.manager->BGSound();
  EXPECT_FALSE(rig.bg->mute());
  EXPECT_TRUE(rig.bg->isPlaying());
}

// Does without the fixture, which would enable the player before the switch could be written.
TEST(SoundManagerStartTest, MusicSwitchedOffBeforeStartIsMutedWhenThePlayerIsEnabled) {
  auto store = fp::SettingsStore::openInMemory();
  fp::SettingsStore::setCurrent(store.get());
  store->setInt("Music", 1);
  {
    // The inner block ends the engine and its player while the store is still current; only
    // afterwards is the store withdrawn.
    fp::Engine engine;
    auto rig = gametest::makeSoundRig(engine, true);
    EXPECT_TRUE(rig.bg->mute());
    EXPECT_TRUE(rig.bg->isPlaying());
  }
  fp::SettingsStore::setCurrent(nullptr);
}

// ---- one player -----------------------------------------------------------------------------

TEST_F(SoundManagerTest, FirstPlayerWinsLaterCopiesRemoveThemselvesAndTheFirstSurvivesLoads) {
  EXPECT_EQ(game::SoundManager::Instance, rig.manager);
  fp::SceneObject* copy = engine.createObject("SoundManager copy");
  copy->addComponent<game::SoundManager>();
  // A handle turns false once its object is gone, where a plain pointer would be left dangling.
  fp::Handle<fp::SceneObject> copyHandle(copy);
  engine.runFrames(1);
  EXPECT_FALSE(copyHandle);
  EXPECT_EQ(game::SoundManager::Instance, rig.manager);

  fp::Handle<fp::SceneObject> first(rig.object);
  // Living in the persistent scene is what lets the player outlast the replacement of the active
  // one.
  EXPECT_EQ(rig.object->scene(), &engine.persistentScene());
  engine.replaceActiveScene("Next", 1);
  EXPECT_TRUE(first);
  EXPECT_EQ(game::SoundManager::Instance, rig.manager);
}

TEST_F(SoundManagerTest, InstanceIsClearedWhenThePlayerGoes) {
  engine.destroy(rig.object);
  // The frame lets the destruction finish before the instance is read.
  engine.runFrames(1);
  EXPECT_EQ(game::SoundManager::Instance, nullptr);
}

}  // namespace
