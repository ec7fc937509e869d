/*
 * Creates a walker from its object's name and gives it a path, either pre-drawn or dragged by the
 * player. Route walkers get theirs from Ready. For the others, a press clears the old path and
 * makes a new line, each drag adds points until a collider stops it, and the release hands the end
 * point to the walker through DrawDone. Two lists grow side by side: listPoint holds the drawn
 * line, while Character->points holds the thinned path. The flags collide, first and issame_exit
 * carry the collision state from one drag event to the next.
 */
#include "game/level_play/PathCreater.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/level_play/Character.h"
#include "game/level_play/ClearWay.h"
#include "game/level_play/ColourShape.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "game/level_play/Names.h"
#include "game/level_play/ScreenVariant.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "platform/input/Screen.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {
std::string pointText(fp::Vec2 q) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", double(q.x), double(q.y));
  return buf;
}
}  // namespace

void PathCreater::start() {
  // The saved choice is zero-based while templates are numbered from 1, so a saved 0 on a "Pink"
  // object loads "Pink- Character 1". The name tests run in order and the first match wins.
  const int k = fp::SettingsStore::current().getInt("Player") + 1;
  const std::string& n = object().name();
  std::string path;
  if (nameContains(n, "Pink")) path = "Prefebs/Characters/Pink- Character " + std::to_string(k);
  else if (nameContains(n, "Green")) path = "Prefebs/Characters/Green- Character " + std::to_string(k);
  else if (nameContains(n, "Blue")) path = "Prefebs/Characters/Blue- Character " + std::to_string(k);
  else if (nameContains(n, "Obstacles")) path = "Prefebs/Characters/Obstacles- Character";
  else if (nameContains(n, "Thief")) path = "Prefebs/Characters/Thief- Character";
  else path = "Prefebs/Characters/Yellow- Character " + std::to_string(k);

  auto proto = engine().resources().loadTemplate(path);
  fp::SceneObject* walker = proto ? proto->instantiate(engine()) : nullptr;
  if (!walker) return;  // the template's absence has been logged
  Character = walker->getComponent<game::Character>();
  // Parenting keeps the walker's world placement, so the local scale and position have to be set
  // after it.
  walker->setParent(&object(), true);
  // A path grows by a point per finger move: room for a long one, so drawing it allocates nothing.
  listPoint.reserve(kPathRoom);
  if (Character) Character->points.reserve(kPathRoom);

  game::Level* level = Level.get();
  if (isRouteWalkerName(n)) {
    walker->transform().setLocalScale({0.9f, 0.9f, 0});
    // The list chosen matters to Level: both lists count towards starting the walk, but only
    // Players decides the outcome.
    if (level && Character) level->Non_Players.push_back(Character);
  } else {
    const float s = isTallScreen() ? 0.75f : 0.65f;
    walker->transform().setLocalScale({s, s, 0});
    if (level && Character) level->Players.push_back(Character);
  }
  walker->transform().setLocalPosition({0, -23, 0});
  if (auto colour = colourOfName(n); colour && colourShapesOn(object()))
    addShapeBadge(engine(), Character && Character->Player ? *Character->Player : *walker, *colour, kWalkerBadgeAt,
                  kWalkerBadgeSize);
  if (game::Character* c = Character.get()) {
    c->_level = Level;
    c->Indicator = Indicate;
  }
  if (Ready_Move)
    invoke(0.1f, [this] { Ready(); });
  else if (lineMaterial)
    lineMaterial->setColor("_Color", lineColor);
}

// Feeds the pre-drawn route to the walker and reports it ready. The alternative route is used only
// on a tall and wide screen with IOSparent set, and the unused holder is hidden. DrawDone gets
// false here, where a player's own path passes true.
void PathCreater::Ready() {
  game::Character* c = Character.get();
  if (!c) return;
  fp::SceneObject* holder = parent.get();
  const std::vector<fp::Handle<fp::SceneObject>>* route = &points;
  if (!isTallAndWideScreen() || !IOSparent) {
    if (holder) holder->setActive(true);
  } else {
    if (holder) holder->setActive(false);
    holder = IOSparent.get();
    holder->setActive(true);
    route = &IOS_points;
  }
  for (auto& t : *route)
    if (fp::SceneObject* o = t.get()) c->points.push_back(o->transform().position().xy());

  // The end point is taken from the drawn line if there is one, else from the last route point,
  // else from the walker's own position.
  fp::Vec2 end = c->points.empty() ? c->transform().position().xy() : c->points.back();
  if (holder && holder->childCount() > 0)
    if (auto* line = holder->child(0)->getComponent<fp::LineRenderer>(); line && line->positionCount() > 0) {
      fp::Vec3 last = line->getPosition(line->positionCount() - 1);
      // Line points may be local to the line's object, and the end has to be in world space like
      // the route points.
      end = (line->useWorldSpace ? last : line->transform().transformPoint(last)).xy();
    }
  fp::log::debug("Ready: " + object().name() + " takes its route");
  c->DrawDone(end, false);
}

// A missing walker counts as busy, so callers that pass this test can use Character without
// checking it again.
bool PathCreater::walkerBusy() const {
  const game::Character* c = Character.get();
  return !c || c->isCharacter_Move || c->isReach;
}

float PathCreater::DistanceToLastPoint(fp::Vec2 point) const {
  const game::Character* c = Character.get();
  // Infinity passes the distance test in keepsPoint, so the first point of a path isn't dropped
  // for being too close.
  if (!c || c->points.empty()) return std::numeric_limits<float>::infinity();
  return fp::Vec2::distance(c->points.back(), point);
}

void PathCreater::onPointerDown(const fp::PointerEventData& e) {
  if (walkerBusy() || !can_Draw) return;
  game::Level* level = Level.get();
  if (level) {
    fp::SceneObject* h = level->Hint.get();
    fp::SceneObject* ih = level->IOS_Hint.get();
    if ((h && h->activeSelf()) || (ih && ih->activeSelf())) {
      if (h) h->setActive(false);
      if (ih) ih->setActive(false);
    }
  }
  // The walker's path and the drawn line are emptied separately, here and at listPoint below;
  // leaving either would join the new drag to the old path.
  Character->points.clear();
  allowDrawing = true;
  // Only this walker's house stays enabled while drawing, so the other houses' colliders can't
  // block the line. Level switches them all on again when the walk starts.
  if (level) level->IgnoreCollider(PlayerID);
  stopHolding = false;
  if (level && level->_manager) level->_manager->HintUse = true;
  listPoint.clear();
  CreateLine(e.position);
  fp::log::debug(stopHolding ? "True" : "False");
}

void PathCreater::CreateLine(fp::Vec2) {
  fp::SceneObject* holder = parent.get();
  if (!holder) return;
  if (holder->childCount() > 0) engine().destroy(holder->child(0));
  // Made at the world origin and parented keeping that placement, so its local space is world space.
  fp::SceneObject* line = engine().createObject("Line");
  line->setParent(holder, true);
  fp::LineRenderer* lr = line->addComponent<fp::LineRenderer>();
  lr->numCapVertices = 90;
  lr->sortingOrder = 3;
  lr->sharedMaterial = lineMaterial;
  lr->setPositionCount(0);
  lr->reservePositions(kPathRoom);
  lr->startWidth = lr->endWidth = width;
  lr->startColor = lr->endColor = lineColor;
  lr->useWorldSpace = false;
  if (auto colour = colourOfName(object().name()); colour && colourShapesOn(*holder)) addShapeTrail(engine(), *line, *colour);
  currentLine = line;
  currentLineRenderer = lr;
}

fp::SceneObject* PathCreater::makeMarker(const char* name, fp::Vec2 at, fp::SceneObject* under) {
  return game::makeMarker(engine(), name, at, under);
}

// Adds the finger's position to the line and then looks for a collider under it. On a hit the line
// is cut back and growth stops; once the finger is off the collider, clearWay runs with check as
// its test of the way back to where the line stopped.
void PathCreater::onDrag(const fp::PointerEventData& e) {
  if (stopHolding || !allowDrawing) return;
  if (walkerBusy() || !can_Draw) return;
  fp::log::debug("Enter");
  fp::Camera* cam = fp::Camera::main();
  if (!cam) return;
  // The event's own position: on a frame with a move and a release the pointer is already at the release.
  const fp::Vec2 p = cam->screenToWorldPoint(fp::Vec3(e.position)).xy();

  // An exact repeat of an earlier point is ignored, wherever in the line that point lies.
  for (const fp::Vec2& q : listPoint)
    if (q == p) return;

  fp::LineRenderer* lr = currentLineRenderer.get();
  if (!collide && issame_exit) {
    listPoint.push_back(p);
    if (lr) {
      lr->setPositionCount(int(listPoint.size()));
      lr->setPosition(int(listPoint.size()) - 1, {p.x, p.y, 0});
    }
  }
  if (listPoint.size() < 2) return;

  // With no direction, the ray only asks which collider lies under the finger.
  fp::RaycastHit2D hit = fp::Physics2D::raycast(p, {0, 0}, std::numeric_limits<float>::infinity(),
                                                fp::Physics2D::kDefaultRaycastLayers);

  if (!collide && issame_exit) {
    const fp::Vec2 q = listPoint.back();
    // The drawn line takes every accepted position, but the walker's path only those more than 0.2
    // apart: a point 0.15 from the last is drawn but not walked to.
    if (keepsPoint(DistanceToLastPoint(q), q)) {
      Character->points.push_back(q);
      if (CanDraw_Objects && parent) makeMarker(("Waypoint " + pointText(q)).c_str(), q, parent.get());
    }
  }

  if (hit) {
    fp::SceneObject* other = hit.object();
    // A matching tag ends the drag: stopHolding makes further drag events return at once until the
    // next press. Setting first again makes the block below trim the line here too.
    if (other && other->tag() == object().tag()) {
      fp::log::debug("End");
      firstpoint.reset();
      stopHolding = true;
      collide = false;
      first = true;
      issame_exit = true;
    }
    const bool wasFirst = first;
    collide = true;
    if (wasFirst) {
      first = false;
      // Takes back the point that landed on the collider and marks the one before it. With five
      // points, the line drops to four and the marker goes at the fourth, index 3, which is the
      // last element after the pop.
      if (lr) lr->setPositionCount(int(listPoint.size()) - 1);
      firstpoint = makeMarker("Collider", listPoint[listPoint.size() - 2], &object());
      listPoint.pop_back();
    }
    // Formatted in place: a finger on a collider reaches here on every move.
    char line[160];
    const std::string_view name = other ? std::string_view(other->name()) : std::string_view();
    const int n = std::snprintf(line, sizeof line, "Target Position: %.*s", int(name.size()), name.data());
    fp::log::debug(std::string_view(line, size_t(std::clamp(n, 0, int(sizeof line) - 1))));
    return;
  }

  clearWay(engine(), object(), p, {first, issame_exit, firstpoint},
           [this](fp::SceneObject* probe) { return bool(check(probe)); });
  collide = false;
  fp::log::debug("Target Position Exit: ");
}

// Casts from the probe back to the marker left where the line stopped, no further than the
// distance between them, so a hit means something lies in between. Without a marker the result is
// an empty hit.
fp::RaycastHit2D PathCreater::check(fp::SceneObject* hit2) {
  fp::SceneObject* marker = firstpoint.get();
  if (!marker) return {};
  const fp::Vec2 a = marker->transform().position().xy();
  const fp::Vec2 b = hit2->transform().position().xy();
  const fp::Vec2 d = a - b;
  const float len = d.length();
  // Points that nearly coincide get a zero direction instead of a division by almost nothing.
  const fp::Vec2 dir = len > 0.00001f ? d / len : fp::Vec2{0, 0};
  fp::RaycastHit2D hit = fp::Physics2D::raycast(b, dir, len, fp::Physics2D::kDefaultRaycastLayers);
  if (hit && hit.object()) fp::log::debug("Collider with   " + hit.object()->name());
  return hit;
}

void PathCreater::onPointerUp(const fp::PointerEventData&) {
  const game::Character* c = Character.get();
  if (!can_Draw || !c || c->isReach) return;
  // The press doesn't reset this collision state, so the release has to leave it ready for the
  // next drag.
  firstpoint.reset();
  collide = false;
  first = true;
  issame_exit = true;
  // A tap without a drag leaves the list empty, and the walker is then not told of any path.
  if (!listPoint.empty()) {
    placeIndicator();
    Character->DrawDone(listPoint.back(), true);
  }
}

void PathCreater::placeIndicator() {
  fp::SceneObject* marker = Indicate.get();
  if (!marker || listPoint.empty()) return;
  // Just clear of the walker, on the line itself (a fixed spot above the walker floats in the grass
  // beside a path that leaves sideways or downwards); a shorter line carries it at its end.
  constexpr float kAlong = 0.9f;
  // Lines shorter than kAlong never reach the break below and keep this end point.
  fp::Vec2 at = listPoint.back();
  float walked = 0;
  for (size_t i = 1; i < listPoint.size(); ++i) {
    const fp::Vec2 a = listPoint[i - 1], b = listPoint[i];
    const float len = fp::Vec2::distance(a, b);
    if (walked + len >= kAlong && len > 0) {
      // Interpolates inside the segment where the distance is reached. For points (0, 0), (0.5, 0)
      // and (1.5, 0), the first segment covers 0.5, so the marker goes (0.9 - 0.5) / 1 = 0.4 along
      // the second, at (0.9, 0).
      at = a + (b - a) * ((kAlong - walked) / len);
      break;
    }
    walked += len;
  }
  const float z = marker->transform().position().z;
  marker->transform().setPosition({at.x, at.y, z});
}

}  // namespace game
