/*
 * Brings the game up from nothing: registers components, picks and loads the first scene, then
 * applies the start level and the unsaved notice. Two small queries beside it count the shipped
 * levels and tell whether the player asked to quit.
 */
#include "game/GameSetup.h"

#include <filesystem>
#include <string>

#include "game/GameComponents.h"
#include "game/app_shell/SaveNotice.h"
#include "game/level_play/SavedKeys.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/TweenComponents.h"
#include "platform/ui/UiSystem.h"

namespace game {

void registerAllComponents() {
  fp::registerPhysicsComponents();
  fp::registerTweenComponents();
  fp::registerRenderComponents();
  fp::registerUiComponents();
  fp::registerAudioComponents();
  registerGameComponents();
}

bool startGame(fp::Engine& engine, const StartRequest& request, std::string* error) {
  fp::SceneManager& scenes = engine.scenes();
  std::string first;
  // An explicit scene wins over a level, and a level wins over the build list. An empty scene name
  // ends in the same error as an empty list.
  if (request.scene) first = *request.scene;
  else if (request.level) first = "GamePlay";
  else if (!scenes.buildList().empty()) first = scenes.buildList().front();
  if (first.empty()) {
    if (error) *error = "fourpaths: the build list scenes/build.json names no scene";
    return false;
  }
  // Done before the scene loads; the start level and the notice come after it, and only when
  // loading succeeded.
  applySavedKeyRanges(fp::SettingsStore::current(), engine.resources());
  if (!scenes.loadNow(first)) {
    if (error) *error = "fourpaths: the scene '" + first + "' cannot be loaded (see the lines above)";
    return false;
  }
  applyStartLevel(engine, request.level);
  SaveNotice::showOnceIfUnsaved(engine);
  return true;
}

// Probes 1, 2, 3 and so on, stopping at the first file not found: with 1, 2 and 4 present the
// result is 2.
int shippedLevelCount(const fp::Resources& resources) {
  int n = 0;
  // Passing an error code makes a failed lookup count as absent instead of throwing.
  std::error_code ec;
  while (n < 100000 &&
         std::filesystem::exists(resources.resolve("Prefebs/Levels/" + std::to_string(n + 1), ".json"), ec))
    ++n;
  return n;
}

bool quitRequested(fp::Engine& engine) {
  auto* input = engine.system<fp::InputSystem>();
  // Without an input system the answer is false, so the game keeps running.
  return input && input->quitRequested();
}

}  // namespace game
