/*
 * Runs the audio system against SDL's real device code, choosing the driver through the
 * environment. Together the tests cover a device that fails to open, one that plays, a second
 * system asking for the same device, and an opening put off to the second frame. Whatever happens
 * to the device, sources keep their playing state, and without one the engine's frames act as the
 * clock. Tests that need a certain driver are skipped where SDL was built without it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include <SDL.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// Lists the drivers built into this SDL. Finding one does not mean that a device can be opened
// with it.
bool hasDriver(const std::string& name) {
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
    if (name == SDL_GetAudioDriver(i)) return true;
  return false;
}

// SDL reads the driver from the environment when the device opens.
struct DriverScope {
  // Create this before the audio system, because the variable is read when the device opens. The
  // last argument replaces a value that is already set.
  explicit DriverScope(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
  ~DriverScope() { unsetenv("SDL_AUDIODRIVER"); }
};

std::shared_ptr<fp::AudioClip> load(fp::Engine& engine, const char* path) {
  std::string error;
  auto c = fp::AudioClip::loadAsset(engine.resources(), path, error);
  EXPECT_TRUE(c) << error;
  return c;
}

TEST(AudioDeviceTest, DeviceThatCannotOpenWarnsOnceAndRunsSilentOnTheClock) {
  DriverScope driver("no_such_driver");
  fp::LogCapture log;
  fp::Engine engine;
  auto* audio = engine.addSystem(std::make_unique<fp::AudioSystem>(fp::AudioOutput::Device));
  EXPECT_TRUE(audio->isSilent());
  auto* source = engine.createObject("s")->addComponent<fp::AudioSource>();
  auto coin = load(engine, "Sounds/coin");
  source->playOneShot(*coin);
  source->playOneShot(*coin);
  EXPECT_TRUE(source->isPlaying());
  // The coin clip lasts 0.25 s, which is fifteen frames at sixty to the second, so the silent
  // system has to end it on time by counting frames.
  engine.runFrames(15);
  EXPECT_FALSE(source->isPlaying());
  int warnings = 0;
  // Each comparison adds 1 or 0, so the sum is the number of matching lines.
  for (auto& l : log.lines()) warnings += l.text.find("cannot open an audio device") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// What the process writes to stderr (file descriptor 2, so C libraries are caught too) while `run` runs.
template <class F>
std::string stderrOf(F run) {
  // Text still in the buffer is flushed to the real stderr first; otherwise it would end up in the
  // captured file.
  std::fflush(stderr);
  char path[] = "/tmp/fp-stderr-XXXXXX";
  const int file = mkstemp(path);
  // This copy of the descriptor is the only way back to the original stderr once 2 points at the
  // file.
  const int saved = dup(2);
  dup2(file, 2);
  run();
  // Flushed again before the switch back, so that everything `run` printed reaches the file.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path);
  return text.str();
}

TEST(AudioDeviceTest, MissingSoundCardPrintsNoLinesOfTheSoundLibrary) {
  if (!hasDriver("alsa")) GTEST_SKIP() << "this SDL has no ALSA driver";
  DriverScope driver("alsa");
  setenv("AUDIODEV", "fp_no_such_sound_card", 1);  // fails the same way on machines that have a card
  bool silent = false;
  const std::string printed = stderrOf([&] {
    // The engine lives inside the captured block, so lines printed while it shuts down are caught
    // as well.
    fp::Engine engine;
    silent = engine.addSystem(std::make_unique<fp::AudioSystem>(fp::AudioOutput::Device))->isSilent();
  });
  unsetenv("AUDIODEV");
  ASSERT_TRUE(silent) << "the fixture relies on the device failing to open";
  EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

TEST(AudioDeviceTest, RealMixerPlaysMutesAndStops) {
  if (!hasDriver("dummy")) GTEST_SKIP() << "this SDL has no dummy audio driver";
  DriverScope driver("dummy");
  fp::Engine engine;
  auto* audio = engine.addSystem(std::make_unique<fp::AudioSystem>(fp::AudioOutput::Device));
  ASSERT_FALSE(audio->isSilent());
  auto* source = engine.createObject("s")->addComponent<fp::AudioSource>();
  source->setClip(load(engine, "Sounds/music"));
  source->setLoop(true);
  source->play();
  auto music = load(engine, "Sounds/music");
  for (int i = 0; i < 40; ++i) source->playOneShot(*music);  // more voices than the first 16 channels
  // One looping clip and forty one-shots make 41, so the mixer has to add channels beyond the
  // first 16 and drop no voice.
  EXPECT_EQ(audio->soundingVoices(), 41u);
  // Muting changes only the volume; the source still counts as playing.
  source->setMute(true);
  EXPECT_TRUE(source->isPlaying());
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  // Stopping the source ends its one-shots too, not just the looping clip.
  EXPECT_EQ(audio->soundingVoices(), 0u);
}

TEST(AudioDeviceTest, OnlyOneSystemOwnsTheDevice) {
  if (!hasDriver("dummy")) GTEST_SKIP() << "this SDL has no dummy audio driver";
  DriverScope driver("dummy");
  fp::LogCapture log;
  fp::AudioSystem first(fp::AudioOutput::Device);
  // The first system still holds the device, so the second must fall back to silence and say why
  // in the log.
  fp::AudioSystem second(fp::AudioOutput::Device);
  EXPECT_FALSE(first.isSilent());
  EXPECT_TRUE(second.isSilent());
  EXPECT_TRUE(log.contains("already open"));
}

TEST(AudioDeviceTest, DeviceAfterFirstFrameOpensInTheSecondAndCarriesLoopsOver) {
  if (!hasDriver("dummy")) GTEST_SKIP() << "this SDL has no dummy audio driver";
  DriverScope driver("dummy");
  fp::Engine engine;
  auto* audio = engine.addSystem(std::make_unique<fp::AudioSystem>(fp::AudioOutput::DeviceAfterFirstFrame));
  EXPECT_TRUE(audio->isSilent());
  EXPECT_TRUE(audio->deviceWaiting());
  auto* music = engine.createObject("music")->addComponent<fp::AudioSource>();
  music->setClip(load(engine, "Sounds/music"));
  music->setLoop(true);
  music->play();
  auto* effects = engine.createObject("effects")->addComponent<fp::AudioSource>();
  // This clip lasts 1.2 s and could not run out within two frames, so when it is gone below, the
  // opening of the device has ended it.
  effects->playOneShot(*load(engine, "Sounds/level_complete"));
  engine.runFrame(1 / 60.0f);
  EXPECT_TRUE(audio->isSilent()) << "the first frame runs without the device";
  EXPECT_EQ(audio->soundingVoices(), 2u);
  engine.runFrame(1 / 60.0f);
  // Waiting and silent are separate states: both are true until the second frame, which opens the
  // device and clears them.
  EXPECT_FALSE(audio->deviceWaiting());
  ASSERT_FALSE(audio->isSilent());
  EXPECT_TRUE(music->isPlaying()) << "the loop carries on through the device";
  EXPECT_FALSE(effects->isPlaying());
  // Of the two voices only the loop is started again on the device; the one-shot is dropped.
  EXPECT_EQ(audio->soundingVoices(), 1u);
  music->stop();
  EXPECT_EQ(audio->soundingVoices(), 0u);
}

}  // namespace
