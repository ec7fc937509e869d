/*
 * Checks the two toggles of the settings screen against an in-memory store and a silent sound
 * player. Stored switches become sprites and flags when the screen starts; a press then changes
 * the store, the sprite, the music's mute and the number of effects heard. Stored values are
 * inverted: 0 is on and 1 is off. The player exists before the screen does, and openScreen() is a
 * separate step so that a test can write settings first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "SoundRig.h"
#include "game/app_shell/SounOnOff.h"
#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

// One opaque pixel. The tests compare the sprite objects, not their colours, so the two values
// merely make distinct pictures.
std::shared_ptr<fp::Sprite> pixel(std::uint8_t r) {
  std::vector<std::uint8_t> rgba{r, 0, 0, 255};
  return fp::Sprite::fromPixels(1, 1, rgba);
}

class SounOnOffTest : public ::testing::Test {
 protected:

  /// The settings screen with its two toggles; its first frame runs.
  void openScreen() {
    fp::SceneObject* screen = engine.createObject("Settings");
    screen->setActive(false);
    toggles = screen->addComponent<game::SounOnOff>();
    // Index 0 is the picture for off, index 1 the one for on.
    toggles->Button = {off, on};
    auto makeToggle = [&](const char* name, fp::Button*& button) {
      fp::SceneObject* o = engine.createObject(name, screen);
      auto* image = o->addComponent<fp::Image>();
      button = o->addComponent<fp::Button>();
      return image;
    };
    soundImage = makeToggle("Sound", soundButton);
    musicImage = makeToggle("Music", musicButton);
    toggles->Sound = soundImage;
    toggles->Music = musicImage;
    screen->setActive(true);
    engine.runFrames(1);
  }

  // Declared first because the player reads its settings while the rig is being built; being
  // first, it is also destroyed last, after the engine.
  std::unique_ptr<fp::SettingsStore> store = gametest::currentInMemoryStore();
  fp::Engine engine;
  gametest::SoundRig rig = gametest::makeSoundRig(engine, true);
  std::shared_ptr<fp::Sprite> off = pixel(10), on = pixel(200);
  game::SounOnOff* toggles = nullptr;
  fp::Image* soundImage = nullptr;
  fp::Image* musicImage = nullptr;
  fp::Button* soundButton = nullptr;
  fp::Button* musicButton = nullptr;
};

TEST_F(SounOnOffTest, FreshInstallShowsBothOnAndWritesBothSwitches) {
  // Presence is checked apart from the value, since an absent key and a stored 0 both mean on.
  ASSERT_FALSE(store->hasKey("Sound"));
  openScreen();
  EXPECT_TRUE(store->hasKey("Sound"));
  EXPECT_TRUE(store->hasKey("Music"));
  EXPECT_EQ(store->getInt("Sound"), 0);
  EXPECT_EQ(store->getInt("Music"), 0);
  EXPECT_EQ(soundImage->sprite, on);
  EXPECT_EQ(musicImage->sprite, on);
  EXPECT_TRUE(toggles->s_val);
  EXPECT_TRUE(toggles->m_val);
  EXPECT_EQ(rig.effects(), 0u);  // showing the state clicks nothing
}

// The rig was built while the store was still empty, so its music began unmuted. The mute seen at
// the end is therefore the work of the screen's start.
TEST_F(SounOnOffTest, SavedSwitchesAreReadAnewWhenTheScreenStarts) {
  store->setInt("Sound", 1);
  store->setInt("Music", 1);
  openScreen();
  EXPECT_FALSE(toggles->s_val);
  EXPECT_FALSE(toggles->m_val);
  EXPECT_EQ(soundImage->sprite, off);
  EXPECT_EQ(musicImage->sprite, off);
  EXPECT_TRUE(rig.bg->mute());
  EXPECT_TRUE(rig.bg->isPlaying());
}

TEST_F(SounOnOffTest, TurningSoundOffClicksOnceThenSilencesEveryLaterEffect) {
  openScreen();
  soundButton->click();
  EXPECT_EQ(rig.effects(), 1u);  // the click of this press, heard while sound was still on
  EXPECT_EQ(store->getInt("Sound"), 1);
  EXPECT_EQ(soundImage->sprite, off);
  EXPECT_FALSE(toggles->s_val);

  // Both attempts must leave the count at 1. The first click's clip lasts 300 seconds, so it
  // cannot end and hide a new voice behind an unchanged number.
  rig.manager->PlaySingleSound(3, false);
  musicButton->click();  // its click is silent too, yet the music switch works
  EXPECT_EQ(rig.effects(), 1u);
  EXPECT_EQ(store->getInt("Music"), 1);
  EXPECT_TRUE(rig.bg->mute());
}

// The click depends on the state before the press: sound is still off at that moment, so nothing
// is heard, while the next effect is.
TEST_F(SounOnOffTest, TurningSoundOnPlaysNoClick) {
  store->setInt("Sound", 1);
  openScreen();
  soundButton->click();
  EXPECT_EQ(rig.effects(), 0u);
  EXPECT_EQ(store->getInt("Sound"), 0);
  EXPECT_EQ(soundImage->sprite, on);
  rig.manager->PlaySingleSound(3, false);
  EXPECT_EQ(rig.effects(), 1u);
}

// Sound stays on throughout, so both presses click and the count goes 1, 2. Off means muted, not
// stopped: the source reports playing in both states.
TEST_F(SounOnOffTest, MusicToggleMutesAndResumesTheRunningMusicWithAClickEachTime) {
  openScreen();
  ASSERT_TRUE(rig.bg->isPlaying());
  musicButton->click();
  EXPECT_EQ(store->getInt("Music"), 1);
  EXPECT_EQ(musicImage->sprite, off);
  EXPECT_TRUE(rig.bg->mute());
  EXPECT_TRUE(rig.bg->isPlaying());
  EXPECT_EQ(rig.effects(), 1u);
  engine.runSeconds(0.5);

  musicButton->click();
  EXPECT_EQ(store->getInt("Music"), 0);
  EXPECT_EQ(musicImage->sprite, on);
  EXPECT_FALSE(rig.bg->mute());
  EXPECT_TRUE(rig.bg->isPlaying());
  EXPECT_EQ(rig.effects(), 2u);
  EXPECT_EQ(store->getInt("Sound"), 0);  // the music toggle leaves the sound switch alone
}

// `stored` is the inverse of `val`, and `showsOn` equals it.
struct SetCase {
  bool val;
  int stored;
  bool showsOn;
};

class SetTest : public SounOnOffTest, public ::testing::WithParamInterface<SetCase> {};

// Calls the setters directly instead of pressing the buttons, and expects no click from them. The
// screen opens with both switches on, so the false row proves a change and the true row proves
// that setting the same state again keeps it.
TEST_P(SetTest, SetStoresAndShowsTheStateOfEachToggle) {
  const SetCase c = GetParam();
  openScreen();
  toggles->SoundsSet(c.val);
  toggles->MusicSet(c.val);
  EXPECT_EQ(store->getInt("Sound"), c.stored);
  EXPECT_EQ(store->getInt("Music"), c.stored);
  EXPECT_EQ(soundImage->sprite, c.showsOn ? on : off);
  EXPECT_EQ(musicImage->sprite, c.showsOn ? on : off);
  EXPECT_EQ(rig.bg->mute(), !c.val);
  EXPECT_EQ(rig.effects(), 0u);
}

INSTANTIATE_TEST_SUITE_P(States, SetTest, ::testing::Values(SetCase{true, 0, true}, SetCase{false, 1, false}));

}  // namespace
