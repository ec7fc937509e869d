/*
 * Switches two drawers on or off by where a press lands, then mirrors recorded points as dots.
 * update() sets the enabled states, and lateUpdate() gathers three point lists and passes each to
 * show() with its own pool of marks. A pool grows to the longest list it has been given and never
 * shrinks.
 */
#include "game/drawers/DrawingLab.h"

#include "game/drawers/DrawLine.h"
#include "game/drawers/DrawPath.h"
#include "game/drawers/LineDraw.h"
#include "game/drawers/PathCreator.h"
#include "game/level_play/Character.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace game {

// A null or inactive area, or one without a canvas, counts as missed, so the next press turns its
// drawer off.
bool DrawingLab::inArea(const fp::Graphic* area, fp::Vec2 px) {
  if (!area || !area->object().activeInHierarchy()) return false;
  const fp::Canvas* canvas = area->canvas();
  return canvas && area->containsWorldPoint(canvas->screenToCanvasWorld(px));
}

// Runs before the drawers (the lab comes first in the scene), so in the frame of a press each
// polled drawer is already on or off when it reads the button.
void DrawingLab::update() {
  // States change only on a press, so a drag that wanders out of its area keeps its drawer until
  // the next press.
  if (!fp::Input::pointerDown()) return;
  const fp::Vec2 px = fp::Input::pointerPosition();
  if (DrawLine* d = drawLine.get()) d->setEnabled(inArea(drawLineArea.get(), px));
  if (LineDraw* d = lineDraw.get()) d->setEnabled(inArea(lineDrawArea.get(), px));
}

void DrawingLab::lateUpdate() {
  const DrawPath* dp = drawPath.get();
  // These points belong to the walker, not to DrawPath itself. With either one gone, the empty
  // list hides dots shown earlier.
  const Character* walker = dp ? dp->Character.get() : nullptr;
  show(pathDots_, walker ? walker->points : std::vector<fp::Vec2>{}, 4);
  const DrawLine* dl = drawLine.get();
  show(lineDots_, dl ? dl->points : std::vector<fp::Vec2>{}, 4);
  std::vector<fp::Vec2> hits;
  if (const PathCreator* pc = pathCreator.get())
    for (const fp::Vec3& p : pc->points) hits.push_back(p.xy());
  show(creatorDots_, hits, 4);
}

void DrawingLab::show(Dots& dots, const std::vector<fp::Vec2>& points, int sortingOrder) {
  if (!dot) return;
  if (!dots.holder) dots.holder = engine().createObject("Recorded Points", &object());
  fp::SceneObject* holder = dots.holder.get();
  while (dots.marks.size() < points.size()) {
    fp::SceneObject* mark = engine().createObject("Point", holder);
    auto* sr = mark->addComponent<fp::SpriteRenderer>();
    sr->sprite = dot;
    sr->size = {dotSize, dotSize};
    sr->color = dotColor;
    sr->sortingOrder = sortingOrder;
    dots.marks.emplace_back(mark);
  }
  // Going from five points to two leaves five marks: 0 and 1 are moved and shown, 2 to 4 are
  // switched off for later use.
  for (size_t i = 0; i < dots.marks.size(); ++i) {
    fp::SceneObject* mark = dots.marks[i].get();
    if (!mark) continue;
    const bool used = i < points.size();
    if (used) mark->transform().setPosition({points[i].x, points[i].y, 0});
    if (mark->activeSelf() != used) mark->setActive(used);
  }
}

}  // namespace game
