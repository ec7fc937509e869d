/*
 * Builds the sound player and the settings toggles from scene text instead of by hand, and checks
 * that asset paths and references arrive as live fields. The component types are registered, the
 * text is parsed into a prototype, the prototype is instantiated in the engine, and one frame lets
 * the components start. A press of the music toggle then travels the whole way from button to
 * player.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundRig.h"
#include "game/app_shell/AppShellComponents.h"
#include "game/app_shell/SounOnOff.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Prototype.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace {

// The sound player and the toggles as scene files name them, with clips and sprites by path.
TEST(SoundSceneTest, PlayerAndTogglesLoadTheirFieldsFromSceneData) {
  // An empty store means both switches are on, which the later checks for playing music and an
  // audible click depend on. It is declared before the engine so that it outlives it.
  auto store = gametest::currentInMemoryStore();
  fp::Engine engine;
  engine.addSystem(std::make_unique<fp::AudioSystem>(fp::AudioOutput::Silent));
  // Registration comes before parsing, so that the type names in the text are known.
  fp::registerAudioComponents();
  fp::registerUiComponents();
  game::registerAppShellComponents();
  std::vector<std::string> errors;
  auto scene = fp::Prototype::parseText(R"({"objects": [
    {"name": "SoundManager", "components": [
      {"type": "SoundManager",
       "SoundClips": ["Sounds/click", "Sounds/spin_tick", "Sounds/spin_prize", "Sounds/coin", "Sounds/fail",
                      "Sounds/level_won", "Sounds/level_complete"],
       "audio_src_Bg": {"ref": "music"}, "audio_src_Other": {"ref": "effects"}}],
     "children": [
      {"id": "music", "name": "Music", "components": [{"type": "AudioSource", "clip": "Sounds/music", "loop": true}]},
      {"id": "effects", "name": "Effects", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
    {"name": "Settings", "components": [
      {"type": "SounOnOff", "Button": ["Art/UI/button", "Art/UI/button_blue"],
       "Sound": {"ref": "sound"}, "Music": {"ref": "musicToggle"}}],
     "children": [
      {"id": "sound", "name": "Sound", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"id": "musicToggle", "name": "Music", "components": [{"type": "Image"}, {"type": "Button"}]}]}
  ]})",
                                        "sound.json", engine.resources(), errors);
  // Stops here on a bad scene. The first error is read only when the assertion fails, so an empty
  // list is never accessed.
  ASSERT_TRUE(errors.empty()) << errors.front();
  scene->instantiateAll(engine);
  engine.runFrames(1);

  game::SoundManager* m = game::SoundManager::Instance;
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->SoundClips.size(), 7u);
  // The list keeps the order of the text, and effect numbers depend on it: index 3 is the fourth
  // path.
  EXPECT_EQ(m->SoundClips[3]->name(), "Sounds/coin");
  ASSERT_TRUE(m->audio_src_Bg);
  ASSERT_TRUE(m->audio_src_Other);
  // Two objects are named "Music"; the references go by id, "music" for the player's source and
  // "musicToggle" for the toggle.
  EXPECT_EQ(m->audio_src_Bg->object().name(), "Music");
  EXPECT_TRUE(m->audio_src_Bg->isPlaying());

  auto* toggles = engine.findObject("Settings")->getComponent<game::SounOnOff>();
  ASSERT_TRUE(toggles->Button[0] && toggles->Button[1]);
  EXPECT_NE(toggles->Button[0], toggles->Button[1]);
  // Sound is on by default, so its toggle shows the picture at index 1.
  EXPECT_EQ(toggles->Sound->sprite, toggles->Button[1]);

  // The scene's music toggle button reaches the player.
  toggles->Music->object().getComponent<fp::Button>()->click();
  EXPECT_TRUE(m->audio_src_Bg->mute());
  // The sound switch is still on, so pressing the music toggle is heard.
  EXPECT_TRUE(m->audio_src_Other->isPlaying());  // the click
}

}  // namespace
