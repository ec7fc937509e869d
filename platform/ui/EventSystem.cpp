/*
 * Turns the frame's pointer events into handler calls on UI objects. process() hands presses,
 * drags and releases to pressAt, dragTo and releaseAt, which share data_, held_ and the four
 * receivers that pressAt picks once for the whole gesture. Each of them finds the object under the
 * pointer with raycast, which walks the scene through visitHits and keeps the frontmost hit, and
 * sends its calls through deliver. Receivers are held by handle, since a handler may destroy
 * objects between one event and the next.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerDragHandler.h"
#include "platform/ui/PointerUpHandler.h"

namespace fp {

namespace {
Handle<EventSystem> g_current;

struct Hit {
  Graphic* graphic;
  Canvas* canvas;
  size_t order;  // hierarchy order over every root
};

// Calls hit(Hit) for each graphic under px, in hierarchy order.
template <class F>
void visitHits(SceneObject& o, Vec2 px, F& hit, size_t& order) {
  // An inactive object hides its whole subtree from the pointer, as the walk stops here.
  if (!o.activeSelf()) return;
  for (auto& c : o.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->enabled() || !g->raycastTarget) continue;
    // Numbers are given before the canvas and point tests, so they may have gaps; only their order
    // is compared.
    ++order;
    Canvas* canvas = g->canvas();
    if (!canvas || !canvas->enabled()) continue;
    // The pixel is converted for each graphic's own canvas, which lets overlay and camera canvases
    // be tested in one walk.
    if (g->containsWorldPoint(canvas->screenToCanvasWorld(px))) hit(Hit{g, canvas, order});
  }
  for (auto& ch : o.children()) visitHits(*ch, px, hit, order);
}

// True when a is in front of b.
bool inFront(const Hit& a, const Hit& b) {
  if (a.canvas->isOverlay() != b.canvas->isOverlay()) return a.canvas->isOverlay();
  if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder > b.canvas->sortingOrder;
  return a.order > b.order;  // later in the hierarchy is drawn on top
}

/// The hit object or its nearest ancestor with an enabled component implementing H.
template <class H>
SceneObject* receiver(SceneObject* o) {
  // Climbing from the hit lets a label inside a button pass the press to the button. A null start,
  // a press on nothing, returns null.
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
  return nullptr;
}

/// Calls fn on every enabled H of the object; handles survive the object dying in a call.
template <class H, class F>
void deliver(const Handle<SceneObject>& target, F fn) {
  SceneObject* o = target.get();
  if (!o) return;
  // An object has one or two handlers of a kind: they are listed inline, a pointer move allocates nothing.
  constexpr size_t kInline = 4;
  Handle<Component> inlineList[kInline];
  std::vector<Handle<Component>> more;
  size_t n = 0;
  // Handlers are all listed before the first call, because a call may add or remove components and
  // upset this loop. Of six handlers, four go to inlineList and two to more, where index 4 is
  // found at more[0].
  for (auto& c : o->components())
    if (dynamic_cast<H*>(c.get())) {
      if (n < kInline) inlineList[n] = c.get();
      else more.emplace_back(c.get());
      ++n;
    }
  for (size_t i = 0; i < n; ++i) {
    const Handle<Component>& h = i < kInline ? inlineList[i] : more[i - kInline];
    // Checked again just before each call, since an earlier handler may have disabled or destroyed
    // this one.
    if (Component* c = h.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
  }
}
}  // namespace

EventSystem* EventSystem::current() {
  if (EventSystem* e = g_current.get(); e && e->isActiveAndEnabled()) return e;
  if (!Engine::hasCurrent()) return nullptr;
  for (EventSystem* e : Engine::current().findObjectsOfType<EventSystem>())
    if (e->isActiveAndEnabled()) return (g_current = e).get();
  return nullptr;
}

void EventSystem::onEnable() {
  // An enabled system that is already current keeps its place when a second one is enabled.
  if (!g_current || !g_current->isActiveAndEnabled()) g_current = this;
}

void EventSystem::onDisable() {
  if (g_current == this) g_current.reset();
  // Ends the gesture without a call: a release that comes later finds held_ false and is ignored.
  held_ = false;
}

std::vector<Graphic*> EventSystem::raycastAll(Vec2 px) const {
  std::vector<Hit> hits;
  size_t order = 0;
  auto collect = [&](const Hit& h) { hits.push_back(h); };
  engine().forEachRoot([&](SceneObject& r) { visitHits(r, px, collect, order); });
  // Each hit has its own order number, so inFront never leaves two hits tied.
  std::sort(hits.begin(), hits.end(), inFront);
  std::vector<Graphic*> out;
  for (const Hit& h : hits) out.push_back(h.graphic);
  return out;
}

SceneObject* EventSystem::raycast(Vec2 px) const {
  // The frontmost hit, as raycastAll would list it first, without listing (it runs on every move).
  Hit best{};
  bool any = false;
  size_t order = 0;
  auto keepFront = [&](const Hit& h) {
    if (!any || inFront(h, best)) best = h;
    any = true;
  };
  engine().forEachRoot([&](SceneObject& r) { visitHits(r, px, keepFront, order); });
  return any ? &best.graphic->object() : nullptr;
}

void EventSystem::process() {
  for (const PointerEvent& e : Input::events()) {
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        pressAt(e.position);
        break;
      case PointerEvent::Kind::Move:
        // Moves are only noted here. Down, move, move in one frame gives a single onDrag, at the
        // second position.
        if (held_) {
          movedSinceDrag_ = true;
          lastDragPosition_ = e.position;
        }
        break;
      case PointerEvent::Kind::Up:
        // A pending move is delivered first, so the drag receiver gets its last position before
        // onPointerUp.
        if (held_ && movedSinceDrag_) dragTo(lastDragPosition_);
        if (held_) releaseAt(e.position);
        break;
    }
  }
  if (held_ && movedSinceDrag_) dragTo(lastDragPosition_);
}

void EventSystem::pressAt(Vec2 px) {
  if (held_) releaseAt(px);  // a press without a release: finish the old one first
  SceneObject* hit = raycast(px);
  data_ = {};
  data_.position = data_.pressPosition = px;
  data_.pointerEnter = hit;
  if (hit) {
    const Canvas* canvas = hit->getComponentInParent<Canvas>();
    data_.camera = canvas && !canvas->isOverlay() ? canvas->renderCamera() : nullptr;
  }
  downTarget_ = receiver<PointerDownHandler>(hit);
  dragTarget_ = receiver<PointerDragHandler>(hit);
  upTarget_ = receiver<PointerUpHandler>(hit);
  clickTarget_ = receiver<PointerClickHandler>(hit);
  // The press belongs to the down receiver, else the click receiver, else the bare hit. With no
  // hit it is null, which also clears the selection.
  SceneObject* press = downTarget_ ? downTarget_.get() : clickTarget_ ? clickTarget_.get() : hit;
  data_.pointerPress = press;
  selected_ = press;
  // The gesture's state is set before the handlers run; set afterwards, it would overwrite the
  // held_ = false of an onDisable caused by one of them.
  held_ = true;
  movedSinceDrag_ = false;
  lastDragPosition_ = px;
  deliver<PointerDownHandler>(downTarget_, [&](PointerDownHandler& h) { h.onPointerDown(data_); });
}

void EventSystem::dragTo(Vec2 px) {
  movedSinceDrag_ = false;
  // Measured from the last delivered position, so merged moves add up: from x 10 through 14 to 20
  // the delta is 10.
  data_.delta = px - data_.position;
  data_.position = px;
  data_.pointerEnter = raycast(px);
  deliver<PointerDragHandler>(dragTarget_, [&](PointerDragHandler& h) { h.onDrag(data_); });
}

void EventSystem::releaseAt(Vec2 px) {
  held_ = false;
  data_.delta = px - data_.position;
  data_.position = px;
  SceneObject* hit = raycast(px);
  data_.pointerEnter = hit;
  const Handle<SceneObject> click = clickTarget_;
  deliver<PointerUpHandler>(upTarget_, [&](PointerUpHandler& h) { h.onPointerUp(data_); });
  // Comparing receivers rather than hits lets a press on a button's label and a release on its
  // image still count as a click. The handle is tested first because a missing receiver and a
  // release over nothing are both null and would compare equal.
  if (click && receiver<PointerClickHandler>(hit) == click.get())
    deliver<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.onPointerClick(data_); });
  downTarget_.reset();
  dragTarget_.reset();
  upTarget_.reset();
  clickTarget_.reset();
}

}  // namespace fp
