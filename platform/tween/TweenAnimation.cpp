/*
 * Loads named tween animations from scene JSON and plays one at a time on the component's object.
 * The codecs turn each entry into a resolver; restart then kills the current run, looks the entry
 * up, builds its tweens and keeps a TweenRef to each in running_. Enabling can start an animation,
 * while disabling and destroying stop it, so running_ is the one record that stop and isPlaying
 * work from.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Fadeable.h"
#include "platform/tween/StructReader.h"
#include "platform/tween/Tweens.h"

namespace fp {

std::optional<Resolver<TweenValue>> Codec<TweenValue>::parse(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_number()) {
    // One number fills all three components: 0.5 becomes {0.5, 0.5, 0.5}, so Fade can read x
    // alone.
    float f = j.get<float>();
    return detail::constant(TweenValue{{f, f, f}, true});
  }
  auto v = Codec<Vec3>::parse(j, ctx);
  if (!v) return std::nullopt;
  return Resolver<TweenValue>([r = std::move(*v)](InstanceContext& ic) { return TweenValue{r(ic), true}; });
}

std::optional<Resolver<TweenAnimationEntry>> Codec<TweenAnimationEntry>::parse(const nlohmann::json& j,
                                                                               LoadContext& ctx) {
  using E = TweenAnimationEntry;
  StructReader<E> reader(j, ctx);
  reader.field("name", &E::name, true)
      .field("kind", &E::kind)
      .field("from", &E::from)
      .field("to", &E::to, true)
      .field("duration", &E::duration);
  TweenDef::describe(reader);  // how it plays: the TweenDef's fields by their names
  return reader.done();
}

const TweenAnimationEntry* TweenAnimation::find(std::string_view name) const {
  // With duplicate names the first entry wins.
  for (auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

void TweenAnimation::stop() {
  for (auto& r : running_) r.kill();
  running_.clear();
}

bool TweenAnimation::isPlaying() const {
  // Refs to finished tweens stay in the list until the next stop, so each one is asked.
  for (auto& r : running_)
    if (r.isActive()) return true;
  return false;
}

namespace {
Tween& build(SceneObject& o, const TweenAnimationEntry& a, Fadeable* fade, Component* fadeComponent) {
  Transform& tr = o.transform();
  switch (a.kind) {
    case TweenAnimationKind::Move:
      // Written at once, while the tween reads its start only after its delay, so the object waits
      // at from.
      if (a.from.set) tr.setPosition(a.from.value);
      return Tweens::move(o, a.to.value, a.duration);
    case TweenAnimationKind::MoveLocal:
      if (a.from.set) tr.setLocalPosition(a.from.value);
      return Tweens::moveLocal(o, a.to.value, a.duration);
    case TweenAnimationKind::Scale:
      if (a.from.set) tr.setLocalScale(a.from.value);
      return Tweens::scale(o, a.to.value, a.duration);
    case TweenAnimationKind::Fade: break;
  }
  if (a.from.set) fade->setAlpha(a.from.value.x);
  // The handle ties the tween to the component: once that dies the tween is dropped, before the
  // lambdas' raw pointer is used again.
  return Tweens::to(Handle<Component>(fadeComponent), [fade] { return fade->alpha(); },
                    [fade](float v) { fade->setAlpha(v); }, a.to.value.x, a.duration);
}
}  // namespace

bool TweenAnimation::restart(std::string_view name, std::function<void()> onComplete) {
  // Runs before the lookup, so an unknown name still ends what was playing.
  stop();
  const TweenAnimationEntry* a = find(name);
  if (!a) {
    log::warning("TweenAnimation on '" + object().name() + "': no animation named '" + std::string(name) + "'");
    return false;
  }
  bool first = true;
  auto start = [&](Fadeable* f, Component* c) {
    Tween& t = build(object(), *a, f, c);
    t.set(*a);
    // Only the first tween gets the callback, so a fade over three components reports once.
    if (first && onComplete) t.onComplete(std::move(onComplete));  // all share one timing
    first = false;
    running_.emplace_back(t);
  };
  if (a->kind != TweenAnimationKind::Fade) {
    start(nullptr, nullptr);  // no list to gather: a restart in play allocates nothing
    return true;
  }
  std::vector<std::pair<Fadeable*, Component*>> fades;
  for (Component* c : object().getComponentsInChildren<Component>(true))
    if (auto* f = dynamic_cast<Fadeable*>(c)) fades.emplace_back(f, c);
  if (fades.empty()) log::warning("TweenAnimation on '" + object().name() + "': nothing to fade");
  for (auto& [f, c] : fades) start(f, c);
  return true;
}

void TweenAnimation::onEnable() {
  if (!playOnEnable.empty()) restart(playOnEnable);
}

void TweenAnimation::onDisable() { stop(); }
void TweenAnimation::onDestroy() { stop(); }

}  // namespace fp
