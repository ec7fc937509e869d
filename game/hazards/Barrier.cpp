#include "game/hazards/Barrier.h"

#include <algorithm>

#include "game/hazards/BarrierList.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {
constexpr float kClosedBarY = 75;
constexpr float kCloseSeconds = 0.25f;
// Room for every walker, thief and obstacle of a level at once: the first entry happens in the
// middle of a walk.
constexpr size_t kTrackedRoom = 16;
}  // namespace

void Barrier::awake() { listTrigger.reserve(kTrackedRoom); }

bool Barrier::tracks(const std::string& tag) const {
  return std::find(Pass_Items.begin(), Pass_Items.end(), tag) != Pass_Items.end();
}

void Barrier::onTriggerEnter(fp::Collider2D& other) {
  fp::SceneObject& o = other.object();
  if (!tracks(o.tag()) || isOpen) return;
  if (std::any_of(listTrigger.begin(), listTrigger.end(), [&](const auto& h) { return h.get() == &o; })) return;
  listTrigger.emplace_back(&o);
  if (BarrierList* group = _main.get()) group->Ready();
}

void Barrier::onTriggerExit(fp::Collider2D& other) {
  fp::SceneObject& o = other.object();
  if (!tracks(o.tag()) || isOpen) return;
  // Objects destroyed inside the zone leave no exit behind: drop them with the one that left.
  std::erase_if(listTrigger, [&](const auto& h) { return !h || h.get() == &o; });
  if (listTrigger.empty())
    if (BarrierList* group = _main.get()) group->OpenBarrier();
}

void Barrier::ReadyToOpen() {
  if (fp::SceneObject* bar = _Barrier.get()) bar->setActive(true);
}

void Barrier::BarrierStop() {
  object().setTag("Barrier");
  isOpen = true;
  if (fp::SceneObject* bar = _Barrier.get())
    fp::Tweens::moveLocalY(*bar, kClosedBarY, kCloseSeconds).setSnapping(false);
}

}  // namespace game
