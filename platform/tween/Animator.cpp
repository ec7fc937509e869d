/*
 * Poses child objects by formula: the current state moves one body part and swings a list of limbs
 * as functions of the time since it was entered. start() or setTrigger() picks a state, enter()
 * puts the parts back to rest and restarts the clock, and update() advances the clock and poses
 * again. Each pose is computed from the recorded rest pose and not from the previous frame, so
 * errors do not add up and restAll() can undo the motion.
 */
#include "platform/tween/Animator.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/SpriteSwappable.h"
#include "platform/tween/StructReader.h"

namespace fp {

std::optional<Resolver<AnimatorSpriteSwap>> Codec<AnimatorSpriteSwap>::parse(const nlohmann::json& j,
                                                                             LoadContext& ctx) {
  using S = AnimatorSpriteSwap;
  return StructReader<S>(j, ctx).field("child", &S::child, true).field("path", &S::path, true).done();
}

std::optional<Resolver<AnimatorState>> Codec<AnimatorState>::parse(const nlohmann::json& j, LoadContext& ctx) {
  using S = AnimatorState;
  return StructReader<S>(j, ctx)
      .field("name", &S::name, true)
      .field("trigger", &S::trigger)
      .field("motion", &S::motion)
      .field("amplitude", &S::amplitude)
      .field("frequency", &S::frequency)
      .field("swing", &S::swing)
      .field("body", &S::body)
      .field("limbs", &S::limbs)
      .field("sprite", &S::sprite)
      .done();
}

// With no state entered, current_ is SIZE_MAX and fails the bounds test; the static string gives
// the returned reference something to refer to.
const std::string& Animator::currentState() const {
  static const std::string none;
  return current_ < states.size() ? states[current_].name : none;
}

void Animator::start() {
  // A state already entered by a trigger before start is kept and not replaced by the initial one.
  if (current_ != SIZE_MAX || states.empty()) return;
  // Every part the states move is listed now, so that a walker's first step into a new state, in
  // the middle of play, allocates nothing; each is looked up and rested on its first use.
  auto list = [&](const std::string& path) {
    if (path.empty()) return;
    // Each path is listed once, so states that share a part also share its rest pose.
    for (const Part& p : parts_)
      if (p.path == path) return;
    parts_.push_back({nullptr, path});
  };
  for (const AnimatorState& st : states) {
    list(st.body);
    for (const std::string& l : st.limbs) list(l);
  }
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == initial) return enter(i);
  // No state has the initial name, so the first one is used; the check at the top ensures it
  // exists.
  enter(0);
}

void Animator::setTrigger(std::string_view trigger) {
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    // A state without a trigger answers to its own name, and the first match in list order wins.
    if ((s.trigger.empty() ? s.name : s.trigger) != trigger) continue;
    // Repeating the current state's trigger does not restart its clock, so a walk can be triggered
    // every frame.
    if (i != current_) enter(i);
    return;
  }
  log::debug("Animator on '" + object().name() + "': unknown trigger '" + std::string(trigger) + "'");
}

// Returns null for an empty path or a child that was not found. Use the pointer at once, since a
// later call may append to parts_.
Animator::Part* Animator::part(const std::string& path) {
  if (path.empty()) return nullptr;
  Part* found = nullptr;
  for (auto& p : parts_)
    if (p.path == path) {
      found = &p;
      break;
    }
  if (!found) {
    parts_.push_back({nullptr, path});  // a state added after start
    found = &parts_.back();
  }
  if (!found->used) use(*found);
  return found->object ? found : nullptr;
}

void Animator::use(Part& p) {
  // Set before the lookup, so a missing child is searched for and warned about once, not on every
  // pose.
  p.used = true;
  SceneObject* o = object().find(p.path);
  if (!o) {
    log::warning("Animator on '" + object().name() + "': no child '" + p.path + "'");
    return;
  }
  // The pose a part has when first used is its rest pose.
  Transform& t = o->transform();
  p.object = o;
  p.position = t.localPosition();
  p.scale = t.localScale();
  p.rotation = t.localRotation();
}

void Animator::restAll() {
  for (auto& p : parts_)
    if (SceneObject* o = p.object.get()) {
      o->transform().setLocalPosition(p.position);
      o->transform().setLocalRotation(p.rotation);
      o->transform().setLocalScale(p.scale);
    }
}

void Animator::enter(size_t index) {
  // Comes first, so parts that only the old state moved do not stay in its last pose.
  restAll();
  current_ = index;
  time_ = 0;
  const AnimatorState& s = states[index];
  // Called for the side effect: the state's parts have their rest poses recorded before pose()
  // moves them.
  part(s.body);
  for (auto& l : s.limbs) part(l);
  // restAll() does not undo a sprite swap, so the sprite stays until another state swaps it.
  if (!s.sprite.child.empty()) {
    if (SceneObject* o = object().find(s.sprite.child)) {
      for (auto& c : o->components())
        if (auto* swap = dynamic_cast<SpriteSwappable*>(c.get())) swap->setSpritePath(s.sprite.path);
    } else {
      log::warning("Animator on '" + object().name() + "': no child '" + s.sprite.child + "' for a sprite swap");
    }
  }
  pose();
}

void Animator::update() {
  if (current_ >= states.size()) return;
  time_ += engine().time().deltaTime;
  pose();
}

void Animator::onDisable() { restAll(); }

void Animator::pose() {
  const AnimatorState& s = states[current_];
  const float w = 2 * kPi * s.frequency, t = time_;
  // At frequency 1, wave is 1 at t = 0.25 and -1 at 0.75, while bounce is 1 at both, so it peaks
  // twice per cycle.
  const float wave = std::sin(w * t), bounce = std::fabs(wave);
  if (Part* b = part(s.body)) {
    Transform& tr = b->object->transform();
    Vec3 p = b->position;
    float rot = b->rotation;
    Vec3 sc = b->scale;
    switch (s.motion) {
      case AnimatorMotion::None: break;
      case AnimatorMotion::Bob: p.y += s.amplitude * wave; break;
      case AnimatorMotion::Walk: p.y += s.amplitude * bounce; break;
      case AnimatorMotion::Squash:
        rot += s.swing;
        // Widens by the share it flattens: amplitude 0.2 at the peak gives 1.2 times the width and
        // 0.8 times the height.
        sc = {sc.x * (1 + s.amplitude * bounce), sc.y * (1 - s.amplitude * bounce), sc.z};
        break;
      case AnimatorMotion::Shake:
        // The shake fades linearly to zero at 0.3, so x is back at rest when the tilt begins; the
        // tilt is half of swing at 0.4, full at 0.5 and then held.
        if (t < 0.3f) p.x += s.amplitude * wave * (1 - t / 0.3f);
        else rot += s.swing * std::fmin(1.0f, (t - 0.3f) / 0.2f);
        break;
      case AnimatorMotion::Spin: rot += 360 * s.frequency * t; break;
    }
    tr.setLocalPosition(p);
    tr.setLocalRotation(rot);
    tr.setLocalScale(sc);
  }
  // Other motions give 0, which holds the limbs at their rest rotation.
  const float limbSwing = s.motion == AnimatorMotion::Walk ? s.swing
                          : s.motion == AnimatorMotion::Squash ? s.swing * 0.5f
                                                               : 0;
  // Adding pi per index flips the sine, so neighbouring limbs swing in opposition: with a walk
  // swing of 30, limb 0 is at +30 when limb 1 is at -30. The order of the list decides which limbs
  // pair up.
  for (size_t i = 0; i < s.limbs.size(); ++i)
    if (Part* l = part(s.limbs[i]))
      l->object->transform().setLocalRotation(l->rotation + limbSwing * std::sin(w * t + float(i) * kPi));
}

}  // namespace fp
