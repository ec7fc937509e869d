/*
 * Feeds randomly damaged copies of three content files to the prototype parser and plays whatever
 * it still accepts. Each round copies the original text, applies one or two edits and parses the
 * result against a newly built engine without rendering. A rejected text must come with an error
 * message; an accepted one is instantiated and run. One random generator serves all rounds, so
 * each round's damage depends on those before it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "app/EngineBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "platform/storage/SettingsStore.h"

namespace {

// A file that cannot be opened gives an empty string, which the caller checks for.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One random edit of the kind a careless hand or a broken download makes.
std::string damage(std::string text, std::mt19937& rng) {
  static const char* kJunk[] = {"\"", "{", "}", "[", "]", ",", ":", "null", "true", "-1", "1e39", "\"x\"",
                                "{\"ref\": \"nowhere\"}", "[]", "{}", "0.5", "\"Prefebs/None\""};
  // The text must not be empty: size() - 1 would wrap around to a huge index.
  std::uniform_int_distribution<size_t> at(0, text.size() - 1);
  switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0: text.erase(at(rng), std::uniform_int_distribution<size_t>(1, 12)(rng)); break;
    case 1: text.insert(at(rng), kJunk[std::uniform_int_distribution<size_t>(0, std::size(kJunk) - 1)(rng)]); break;
    case 2: {  // a value replaced by another kind of value
      // The cut runs from the colon to the next comma or closing brace, so `"a": 5,` can become
      // `"a":null,`. An array is cut at its first comma: `"p": [1, 2]` can become `"p":true, 2]`,
      // which no longer parses. With no colon after the chosen position the text stays as it is.
      size_t colon = text.find(':', at(rng));
      if (colon != std::string::npos) {
        size_t end = text.find_first_of(",}", colon);
        if (end != std::string::npos)
          text.replace(colon + 1, end - colon - 1,
                       kJunk[std::uniform_int_distribution<size_t>(0, std::size(kJunk) - 1)(rng)]);
      }
      break;
    }
    default: std::swap(text[at(rng)], text[at(rng)]); break;
  }
  return text;
}

// Damaged scene and template files give errors, never a crash: whatever still parses is placed
// in a running game and played for a few frames.
TEST(DamagedContentTest, DamagedLevelsAndScenesNeverCrashTheGame) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  auto store = fp::SettingsStore::openInMemory();
  fp::SettingsStore::setCurrent(store.get());
  const std::string files[] = {FP_SOURCE_DIR "/resources/Prefebs/Levels/8.json",
                               FP_SOURCE_DIR "/resources/Prefebs/Characters/Green- Character 1.json",
                               FP_SOURCE_DIR "/scenes/GamePlay.json"};
  // A fixed seed lets a failing round be repeated with the same build.
  std::mt19937 rng(7);
  int parsed = 0, rejected = 0;
  for (const std::string& file : files) {
    const std::string original = readFile(file);
    ASSERT_FALSE(original.empty()) << file;
    for (int round = 0; round < 300; ++round) {
      std::string text = original;
      const int edits = std::uniform_int_distribution<int>(1, 2)(rng);
      for (int e = 0; e < edits; ++e) text = damage(text, rng);
      fp::LogCapture log;
      app::EngineConfig cfg;
      cfg.render = false;
      std::string err;
      // A new engine per round keeps the objects of one damaged file out of the next round.
      std::unique_ptr<fp::Engine> built = app::buildEngine(cfg, &err);
      ASSERT_TRUE(built) << err;
      fp::Engine& engine = *built;
      std::vector<std::string> errors;
      auto proto = fp::Prototype::parseText(text, "damaged.json", engine.resources(), errors);
      if (!proto) {
        ++rejected;
        EXPECT_FALSE(errors.empty()) << "a rejected file must say why";
        continue;
      }
      ++parsed;
      if (proto->roots().size() == 1) proto->instantiate(engine);
      else proto->instantiateAll(engine);
      // Thirty frames of 1/60 s are half a second of play, so damage that only shows once objects
      // update is met too.
      engine.runFrames(30, 1.0f / 60);
    }
  }
  // Both outcomes must have been exercised for the test to mean anything.
  EXPECT_GT(parsed, 100);
  EXPECT_GT(rejected, 100);
  // The current store is a raw pointer, so it is cleared before `store` is destroyed at the end of
  // the test.
  fp::SettingsStore::setCurrent(nullptr);
}

}  // namespace
