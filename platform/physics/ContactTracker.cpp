/*
 * Turns begin and end reports on fixtures into events for the components of both sides. Box2D's
 * callbacks and setOverlaps append to records_; process folds these into open_, keyed by ordered
 * collider ids, and queues events; deliver then calls the receivers. Two sources can hold one
 * contact open, which ends when the last lets go.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuffer.h"

namespace fp {
namespace {

Vec2 toVec(b2Vec2 v) { return {v.x, v.y}; }

// A point where two touching fixtures meet: the manifold's point, else the middle of the closest points.
Vec2 meetingPoint(const b2Fixture* fa, const b2Fixture* fb, const b2Contact* contact) {
  // A sensor contact has no manifold points and the overlap pass gives no contact, so both fall
  // through to the distance query. With two points the middle is taken: (0, 0) and (2, 0) give (1,
  // 0).
  if (contact && contact->GetManifold()->pointCount > 0) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    b2Vec2 p = wm.points[0];
    if (n > 1) p = 0.5f * (wm.points[0] + wm.points[1]);
    return toVec(p);
  }
  b2DistanceInput in;
  in.proxyA.Set(fa->GetShape(), 0);
  in.proxyB.Set(fb->GetShape(), 0);
  in.transformA = fa->GetBody()->GetTransform();
  in.transformB = fb->GetBody()->GetTransform();
  in.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return toVec(0.5f * (out.pointA + out.pointB));
}

}  // namespace

uint64_t ContactTracker::idOf(const Collider2D* c) { return packId(c->slotIndex(), c->slotGeneration()); }

// The fixture carries a packed slot and generation, not a pointer, so a collider already destroyed
// resolves to null.
Collider2D* ContactTracker::colliderOf(b2Fixture* f) {
  uintptr_t id = f->GetUserData().pointer;
  Live* l = detail::SlotTable::get().resolve(uint32_t(id >> 32), uint32_t(id & 0xffffffffu));
  return dynamic_cast<Collider2D*>(l);
}

// Sorting gives a pair the same entry in open_ whichever order its fixtures come in. Ids 9 and 4
// become {4, 9}, with swapped true.
ContactTracker::Key ContactTracker::keyOf(b2Fixture* fa, b2Fixture* fb, bool& swapped) {
  uint64_t a = fa->GetUserData().pointer, b = fb->GetUserData().pointer;
  swapped = b < a;
  return swapped ? Key{b, a} : Key{a, b};
}

void ContactTracker::BeginContact(b2Contact* contact) {
  record(contact->GetFixtureA(), contact->GetFixtureB(), true, Source::Solver, contact);
}

// Box2D also calls this outside a step, as when a touching fixture is destroyed; such an end is
// recorded as soft.
void ContactTracker::EndContact(b2Contact* contact) {
  record(contact->GetFixtureA(), contact->GetFixtureB(), false, Source::Solver, contact);
}

void ContactTracker::record(b2Fixture* fa, b2Fixture* fb, bool begin, Source source, const b2Contact* contact) {
  // Only records: the world is locked here and must not be touched.
  bool swapped = false;
  Key key = keyOf(fa, fb, swapped);
  // Keeps fa on the side of key.a, which the handles and the sign of the relative velocity rely
  // on.
  if (swapped) std::swap(fa, fb);
  Record r{begin, !begin && !inStep_, source, key, colliderOf(fa), colliderOf(fb),
           fa->IsSensor() || fb->IsSensor(), {}, {}};
  if (begin) {
    r.point = meetingPoint(fa, fb, contact);
    b2Vec2 p(r.point.x, r.point.y);
    r.relativeVelocity = toVec(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                               fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
  }
  records_.push_back(r);
}

void ContactTracker::setOverlaps(const std::vector<Overlap>& now) {
  // Pairs the pass no longer sees end; pairs it sees for the first time begin.
  std::vector<Key>& gone = gone_;
  gone.clear();
  for (auto& entry : open_) {
    const Key& key = entry.first;  // named, not bound: the lambda below captures it
    if (entry.second.sources & uint8_t(Source::Overlap)) {
      bool seen = std::any_of(now.begin(), now.end(), [&](const Overlap& v) { return v.key == key; });
      if (!seen) gone.push_back(key);
    }
  }
  for (const Key& k : gone) {
    const Open& o = open_.at(k);
    records_.push_back({false, false, Source::Overlap, k, o.a, o.b, o.trigger, {}, {}});
  }
  for (const Overlap& v : now) {
    auto it = open_.find(v.key);
    // A pair held by the solver alone is still recorded, so that fold adds its Overlap bit.
    if (it != open_.end() && (it->second.sources & uint8_t(Source::Overlap))) continue;
    inStep_ = true;
    record(v.a, v.b, true, Source::Overlap, nullptr);
    inStep_ = false;
  }
}

void ContactTracker::fold(const Record& r) {
  auto it = open_.find(r.key);
  if (r.begin) {
    // With a side already gone the contact never opens, so no end is owed for it either.
    if (!r.a || !r.b) return;
    if (it == open_.end()) {
      openContact(r.key, {r.a, r.b, r.trigger, uint8_t(r.source), false, r.point, r.relativeVelocity});
      events_.push_back({true, r.trigger, r.a, r.b, r.point, r.relativeVelocity});
      return;
    }
    it->second.sources |= uint8_t(r.source);
    it->second.pendingEnd = false;  // the contact went on (a body type change, say)
    return;
  }
  if (it == open_.end()) return;  // already ended (the collider left the world)
  Open& o = it->second;
  // Only this source lets go: sources 3 without Solver leaves 2, and the contact stays open with
  // no event.
  o.sources &= uint8_t(~uint8_t(r.source));
  if (o.sources) return;
  if (r.soft) {
    o.pendingEnd = true;
    return;
  }
  // Copied first: closeContact takes the node out of the map, and o must not be read while a node
  // handle owns it.
  Open ended = o;
  closeContact(it);
  emitEnd(ended);
}

void ContactTracker::openContact(const Key& key, const Open& o) {
  if (spareNodes_.empty()) {
    open_.emplace(key, o);
    return;
  }
  auto node = std::move(spareNodes_.back());
  spareNodes_.pop_back();
  node.key() = key;
  node.mapped() = o;
  open_.insert(std::move(node));
}

ContactTracker::OpenMap::iterator ContactTracker::closeContact(OpenMap::iterator it) {
  // Taken before extract, which invalidates it.
  auto next = std::next(it);
  spareNodes_.push_back(open_.extract(it));
  return next;
}

void ContactTracker::emitEnd(const Open& o) {
  events_.push_back({false, o.trigger, o.a, o.b, o.point, o.relativeVelocity});
}

void ContactTracker::process() {
  processing_.swap(records_);  // both keep their capacity
  records_.clear();
  for (const Record& r : processing_) fold(r);
  processing_.clear();
  // Runs after the whole fold, since a begin later in the batch may still have cleared pendingEnd.
  for (auto it = open_.begin(); it != open_.end();) {
    if (it->second.pendingEnd && !it->second.sources) {
      Open ended = it->second;
      it = closeContact(it);
      emitEnd(ended);
    } else {
      ++it;
    }
  }
}

// Drops unfolded records too, so a begin still waiting yields no event, while each open contact
// queues its end now. An end recorded for the pair afterwards finds nothing in open_, and fold
// ignores it.
void ContactTracker::colliderLeaving(const Collider2D* c) {
  uint64_t id = idOf(c);
  std::erase_if(records_, [id](const Record& r) { return r.key.a == id || r.key.b == id; });
  for (auto it = open_.begin(); it != open_.end();) {
    if (it->first.a == id || it->first.b == id) {
      Open ended = it->second;
      it = closeContact(it);
      emitEnd(ended);
    } else {
      ++it;
    }
  }
}

void ContactTracker::deliver() {
  if (delivering_) return;  // the running delivery picks up what was appended
  delivering_ = true;
  // The size is read again each turn and the event copied, because a callback may append to
  // events_ and move its storage.
  for (size_t i = 0; i < events_.size(); ++i) {
    Event e = events_[i];
    send(e);
  }
  events_.clear();
  delivering_ = false;
}

void ContactTracker::send(const Event& e) {
  sendSide(e, true);
  sendSide(e, false);
}

void ContactTracker::sendSide(const Event& e, bool fromA) {
  const Handle<Collider2D>& selfH = fromA ? e.a : e.b;
  const Handle<Collider2D>& otherH = fromA ? e.b : e.a;
  Collider2D* self = selfH.get();
  // Once either collider is gone neither side is told, not even of an end.
  if (!self || !otherH) return;
  // The collider's object, and its rigid body's object when the collider sits on a child.
  Handle<SceneObject> receivers[2] = {&self->object(), nullptr};
  if (Rigidbody2D* rb = self->attachedRigidbody(); rb && &rb->object() != &self->object())
    receivers[1] = &rb->object();
  for (auto& ro : receivers) {
    SceneObject* o = ro.get();
    if (!o || o->pendingDestroy() || !o->activeInHierarchy()) continue;
    // The receivers' components go on a stack kept between calls (a callback may deliver again),
    // so a contact allocates nothing once the stack has grown.
    const size_t base = receiverStack_.size();
    for (auto& c : o->components()) receiverStack_.emplace_back(c.get());
    const size_t end = receiverStack_.size();
    // Entries are reached by index because a nested delivery can grow the stack and move it; that
    // delivery pops back to its own base, leaving these in place.
    for (size_t i = base; i < end; ++i) {
      // Re-resolve before each call: a receiver may destroy or disable anything.
      Component* c = receiverStack_[i].get();
      Collider2D* mine = selfH.get();
      Collider2D* other = otherH.get();
      if (!c || !mine || !other || !c->enabled()) continue;
      if (c->object().pendingDestroy()) break;  // the stack is popped below
      if (e.trigger) {
        if (e.begin) c->onTriggerEnter(*other);
        else c->onTriggerExit(*other);
      } else {
        // The stored velocity is b minus a, so side b needs the opposite sign. With a at rest and
        // b moving at (3, 0), a gets (3, 0) and b gets (-3, 0).
        Collision2D col{other, mine, e.point, fromA ? e.relativeVelocity : -e.relativeVelocity};
        if (e.begin) c->onCollisionBegin(col);
        else c->onCollisionEnd(col);
      }
    }
    receiverStack_.resize(base);
  }
}

}  // namespace fp
