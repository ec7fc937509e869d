/*
 * Opens the next scene by build index, so the order of the build's scenes matters.
 */
#include "game/app_shell/StartupStep.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace game {

void StartupStep::ChangeScene() { engine().scenes().loadScene(1); }

}  // namespace game
