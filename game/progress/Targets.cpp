#include "game/progress/Targets.h"

#include "game/progress/CoinManager.h"
#include "game/progress/CounterText.h"
#include "platform/ui/Text.h"

namespace game {

Targets* Targets::instance = nullptr;

void Targets::awake() { instance = this; }

void Targets::onEnable() {
  if (CoinManager* m = CoinManager::instance) {
    m->isDisable = false;
    for (auto& t : Text_Targets) m->ChangeCamera(t.get());
  }
  for (auto& t : Simple_Targets)
    if (fp::Text* text = counterText(t.get())) text->setText("0");
}

void Targets::onDisable() {
  if (CoinManager::instance) CoinManager::instance->isDisable = true;
}

void Targets::onDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace game
