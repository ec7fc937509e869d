/*
 * Fills a queue with inactive vehicles made from a template and sends the front one to the far end
 * with a linear body tween. A vehicle that arrives or is taken off the road goes through
 * Enque_Vehical to the back of the queue, so the pool is reused in turn. With Loop set, the start
 * of each drive starts the next run of Car.
 */
#include "game/hazards/Road.h"

#include "game/hazards/Vehical.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {
fp::Vec3 positionOf(const fp::Handle<fp::SceneObject>& o, fp::Vec3 fallback) {
  const fp::SceneObject* obj = o.get();
  return obj ? obj->transform().position() : fallback;
}
}  // namespace

fp::Vec3 Road::entryEnd() const { return positionOf(Reverse ? EndPoint : StartPoint, transform().position()); }
fp::Vec3 Road::farEnd() const { return positionOf(Reverse ? StartPoint : EndPoint, transform().position()); }

void Road::start() { PrepareCars(); }

void Road::PrepareCars() {
  if (!Vehical_Prefeb) {
    if (Total_vehicals > 0) fp::log::error(object().name() + ": a road needs a Vehical_Prefeb to make its vehicles");
  } else {
    for (int i = 0; i < Total_vehicals; ++i) {
      fp::SceneObject* o = Vehical_Prefeb->instantiate(engine());
      Vehical* v = o ? o->getComponent<Vehical>() : nullptr;
      if (!v) {
        fp::log::error(object().name() + ": the vehicle template has no Vehical component");
        if (o) engine().destroy(o);
        break;
      }
      o->transform().setPosition(transform().position());
      o->transform().setRotation(transform().rotation());
      o->setParent(&object(), true);
      v->_road = this;
      // Set after setParent, which may rewrite the local scale to keep the world placement. A Size
      // of 2 with Reverse gives (-2, 2, 2).
      o->transform().setLocalScale({Reverse ? -Size : Size, Size, Size});
      Enque_Vehical(*v);
    }
  }
  if (Loop) {
    first_loop = true;
    carMove = true;
    startCoroutine(Car());
  }
}

void Road::Move_Cars() {
  first_loop = true;
  carMove = true;
  startCoroutine(Car());
}

void Road::Enque_Vehical(Vehical& v) {
  // The tween must die before the vehicle is moved, or it would go on pulling the body towards the
  // far end.
  if (auto* rb = v.object().getComponent<fp::Rigidbody2D>()) fp::Tweens::kill(*rb);
  v.object().setActive(false);
  v.object().transform().setPosition(entryEnd());
  Cars.emplace_back(&v);
}

fp::Task Road::Car() {
  // A run that finds no idle vehicle ends here and starts no further run.
  if (Cars.empty()) co_return;
  if (!first_loop) co_await fp::waitSeconds(Delay);
  // Drop vehicles destroyed meanwhile; an empty pool after the wait ends the run like one before it.
  while (!Cars.empty() && !Cars.front()) Cars.pop_front();
  if (Cars.empty()) co_return;
  fp::Handle<Vehical> car = Cars.front();
  Cars.pop_front();
  first_loop = false;
  car->object().setActive(true);
  auto* rb = car->object().getComponent<fp::Rigidbody2D>();
  if (!rb) co_return;
  ++launches_;
  const fp::Vec3 to = farEnd();
  // The callbacks hold handles, so they do nothing if the road or vehicle is gone by then.
  fp::Handle<Road> self(this);
  fp::Tweens::moveBody(*rb, to.xy(), Anim_Duration)
      .setEase(fp::Ease::Linear)
      .setSnapping(false)
      .onPlay([self] {
        // Chained to the start of the drive, not its end: with Delay 1 and Anim_Duration 3,
        // vehicles leave about one second apart.
        if (Road* r = self.get(); r && r->Loop) r->startCoroutine(r->Car());
      })
      .onComplete([self, car] {
        Road* r = self.get();
        if (r && car) r->Enque_Vehical(*car);
      });
}

}  // namespace game
