#include "game/progress/ShopTab.h"

#include "game/app_shell/SoundEffects.h"
#include "platform/ui/Button.h"

namespace game {

void ShopTab::start() {
  if (auto* b = object().getComponent<fp::Button>())
    b->onClick.addListener([h = fp::Handle<ShopTab>(this)] {
      if (ShopTab* tab = h.get()) tab->Open();
    });
}

void ShopTab::Open() {
  // An open tab clicked again stays as it is: re-enabling its wheel would pop its items in again.
  bool already = true;
  for (auto& o : Show)
    if (fp::SceneObject* s = o.get(); s && !s->activeSelf()) already = false;
  if (already) return;
  playEffect(Effect::ButtonClick);
  for (auto& o : Hide)
    if (fp::SceneObject* s = o.get()) s->setActive(false);
  for (auto& o : Show)
    if (fp::SceneObject* s = o.get()) s->setActive(true);
}

}  // namespace game
