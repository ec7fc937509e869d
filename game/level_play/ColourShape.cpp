/*
 * Ties each walker colour to a shape, shown as badges and as marks along lines. The colour is read
 * from an object's name or from a line's hue, and colourShapePath turns it into the sprite to
 * load. A trail looks up its line once in awake and recomputes its marks from the line's current
 * points at every draw, so they keep up with a line that is still growing.
 */
#include "game/level_play/ColourShape.h"

#include <algorithm>
#include <cmath>

#include "game/level_play/Level.h"
#include "game/level_play/Names.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {
// Must stay in the same order as kHues, since colourOfLine uses the index of the nearest hue to
// pick the colour here.
constexpr Color_Type kColours[] = {Color_Type::Green, Color_Type::Blue, Color_Type::Pink, Color_Type::Yellow};
// Hues of the four walker colours, in degrees (docs/art.md's palette).
constexpr float kHues[] = {146, 217, 330, 47};

const char* colourName(Color_Type c) { return fp::EnumNames<Color_Type>::names[size_t(c)]; }
}  // namespace

bool colourShapesShown() { return fp::SettingsStore::current().getInt(kColourShapesKey) != 1; }

bool colourShapesOn(const fp::SceneObject& o) {
  const Level* level = o.getComponentInParent<Level>();
  return level ? level->colourShapes : colourShapesShown();
}

std::string colourShapePath(Color_Type colour) { return std::string("Art/Shapes/") + colourName(colour); }

std::optional<Color_Type> colourOfName(const std::string& name) {
  // Route walkers are ruled out first, even if their name contains a colour word.
  if (isRouteWalkerName(name)) return std::nullopt;
  for (Color_Type c : kColours)
    if (nameContains(name, colourName(c))) return c;
  return std::nullopt;
}

std::optional<Color_Type> colourOfLine(fp::Color c) {
  // The spread relative to the brightest channel is the saturation: (1, 0.9, 0.9) gives 0.1 and
  // counts as near-white. Testing hi first keeps black from dividing by zero.
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  // Greys, whites and near-whites carry no walker colour.
  if (hi <= 0 || (hi - lo) / hi < 0.15f) return std::nullopt;
  const float d = hi - lo;
  // Hue in degrees, from whichever channel is largest. The + 6 and fmod keep the red case from
  // going negative: (1, 0.5, 0.75) gives -0.5, then 5.5, then 330, which is Pink.
  float hue = hi == c.r ? 60 * std::fmod((c.g - c.b) / d + 6, 6.0f) : hi == c.g ? 60 * ((c.b - c.r) / d + 2)
                                                                              : 60 * ((c.r - c.g) / d + 4);
  size_t best = 0;
  float bestGap = 360;
  for (size_t i = 0; i < std::size(kHues); ++i) {
    // Hues lie on a circle, so the shorter way round counts: 5 and 330 are 35 apart, not 325.
    const float gap = std::min(std::fabs(hue - kHues[i]), 360 - std::fabs(hue - kHues[i]));
    if (gap < bestGap) bestGap = gap, best = i;
  }
  return kColours[best];
}

fp::SceneObject* addShapeBadge(fp::Engine& engine, fp::SceneObject& under, Color_Type colour, fp::Vec2 at,
                               float size) {
  // Loaded before the object is created, so missing art leaves no empty badge behind. Callers must
  // expect null.
  auto sprite = fp::loadAsset<fp::Sprite>(engine.resources(), colourShapePath(colour));
  if (!sprite) return nullptr;  // logged by the loader
  fp::SceneObject* badge = engine.createObject(kShapeBadgeName);
  badge->setParent(&under, false);
  auto* rect = badge->addComponent<fp::RectTransform>();
  rect->setSizeDelta({size, size});
  rect->setAnchoredPosition(at);
  auto* image = badge->addComponent<fp::Image>();
  image->sprite = std::move(sprite);
  image->raycastTarget = false;  // a tap on the badge still reaches the drawer underneath
  return badge;
}

void ColourShapeTrail::setColour(fp::Engine& engine, Color_Type c) {
  colour = c;
  sprite = fp::loadAsset<fp::Sprite>(engine.resources(), colourShapePath(c));
}

void ColourShapeTrail::awake() {
  line_ = object().getComponent<fp::LineRenderer>();
  marks_.reserve(kMarksRoom);  // the marks of a long path, so that drawing it allocates nothing
}

float ColourShapeTrail::markSize() const {
  const fp::LineRenderer* l = line();
  // Wide enough to read the shape over the line, never smaller than about 40 px on a phone.
  return std::max(l ? std::max(l->startWidth, l->endWidth) * 1.9f : 0.0f, 0.22f);
}

std::vector<fp::Vec2> ColourShapeTrail::markPoints() const {
  std::vector<fp::Vec2> out;
  collectMarks(out);
  return out;
}

void ColourShapeTrail::collectMarks(std::vector<fp::Vec2>& out) const {
  out.clear();
  const fp::LineRenderer* l = line();
  if (!l || l->positionCount() < 2) return;
  // Points of a line that is not in world space are converted, so the marks come out in world
  // positions either way.
  const fp::Affine* toWorld = l->useWorldSpace ? nullptr : &l->transform().world();
  auto at = [&](size_t i) {
    const fp::Vec3 p = l->positions[i];
    return toWorld ? toWorld->apply(p).xy() : p.xy();
  };
  const float step = spacing();
  // next and walked are both measured from the line's start, so the spacing carries on across
  // corners. With a step of 0.88 and segments of length 1, marks fall at 0.44 and 1.32, the second
  // 0.32 into the second segment.
  float next = step / 2;  // the first mark clear of the walker at the line's start
  float walked = 0;
  fp::Vec2 a = at(0);
  for (size_t i = 1; i < l->positions.size(); ++i) {
    const fp::Vec2 b = at(i);
    const float len = fp::Vec2::distance(a, b);
    // Repeated points give len 0 and are skipped, which avoids a division by zero; a long segment
    // can take several marks.
    while (len > 0 && next <= walked + len) {
      out.push_back(a + (b - a) * ((next - walked) / len));
      next += step;
    }
    walked += len;
    a = b;
  }
}

fp::DrawOrder ColourShapeTrail::drawOrder() const {
  const fp::LineRenderer* l = line();
  return {false, l ? l->sortingOrder : 0};
}

void ColourShapeTrail::draw(fp::Renderer& renderer, const fp::Affine2D& worldToPixels) {
  const fp::LineRenderer* l = line();
  // The marks disappear together with their line when it is disabled or inactive.
  if (!sprite || !l || !l->isActiveAndEnabled()) return;
  const float s = markSize();
  collectMarks(marks_);
  for (fp::Vec2 p : marks_)
    renderer.drawSprite(*sprite, worldToPixels * fp::Affine2D::translation(p), {s, s});
}

ColourShapeTrail* addShapeTrail(fp::Engine& engine, fp::SceneObject& lineObject, Color_Type colour) {
  // The line renderer must already be on the object, because the trail looks for it only once, as
  // it is added.
  auto* trail = lineObject.addComponent<ColourShapeTrail>();
  trail->setColour(engine, colour);
  return trail;
}

}  // namespace game
