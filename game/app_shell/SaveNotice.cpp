#include "game/app_shell/SaveNotice.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "platform/storage/SettingsStore.h"

namespace game {

void SaveNotice::showOnceIfUnsaved(fp::Engine& engine) {
  static bool shown = false;
  if (shown || !fp::SettingsStore::current().isReadOnly()) return;
  shown = true;
  auto proto = engine.resources().loadTemplate("Prefebs/UI/Save Notice");
  if (!proto) return;
  if (fp::SceneObject* o = proto->instantiate(engine)) engine.dontDestroyOnLoad(o);
  fp::log::info("Told the player that progress cannot be saved");
}

void SaveNotice::update() {
  // Real time: a frozen game (time scale 0 behind an advertisement) must not keep it up forever.
  shown_ += engine().time().unscaledDeltaTime;
  if (shown_ >= Show_Seconds) engine().destroy(&object());
}

}  // namespace game
