#include "game/hazards/MoveDiamond.h"

#include <algorithm>

#include "game/app_shell/SoundEffects.h"
#include "game/hazards/DiamondCollect.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {
constexpr float kFlightSeconds = 0.5f;
}

void MoveDiamond::start() {
  const DiamondCollect* d = diamond.get();
  object().setActive(d && d->Level_Pass);
}

void MoveDiamond::onTriggerEnter(fp::Collider2D& other) {
  const std::string& tag = other.object().tag();
  if (std::find(levelFail_Items.begin(), levelFail_Items.end(), tag) == levelFail_Items.end()) return;
  // Contacts of one physics step arrive together, and destroying waits for the frame's end:
  // a collider already switched off means this diamond has been taken.
  fp::Collider2D* own = object().getComponent<fp::Collider2D>();
  if (!own || !own->enabled()) return;
  own->setEnabled(false);
  engine().destroy(own);

  playEffect(Effect::Coin);

  DiamondCollect* d = diamond.get();
  if (!d || !d->Amount) return;
  fp::Handle<MoveDiamond> self(this);
  fp::Tweens::move(object(), d->Amount->object().transform().position(), kFlightSeconds).onComplete([self] {
    MoveDiamond* m = self.get();
    if (!m) return;
    if (DiamondCollect* counter = m->diamond.get()) counter->increment_Diamond();
    m->engine().destroy(&m->object());
  });
}

}  // namespace game
