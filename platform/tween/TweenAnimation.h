#pragma once
// The authored tween component: named animations ("In", "Out") played on its object.
//
//   {"type": "TweenAnimation", "playOnEnable": "In", "animations": [
//     {"name": "In", "kind": "Scale", "from": 0, "to": 1, "duration": 0.3, "ease": "OutBack"},
//     {"name": "Out", "kind": "Fade", "to": 0, "duration": 0.2}]}
//
// Move drives the world position, MoveLocal the local position, Scale the local scale (a single
// number means uniform), Fade the alpha of every Fadeable on the object and its children.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/CodecFwd.h"
#include "platform/core/EnumNames.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenDef.h"

namespace fp {

/// What an authored animation drives.
enum class TweenAnimationKind { Move, MoveLocal, Scale, Fade };

template <>
struct EnumNames<TweenAnimationKind> {
  static constexpr std::array<const char*, 4> names{"Move", "MoveLocal", "Scale", "Fade"};
};

/// A value in a scene file that is either a vector or one number (all components, or an alpha).
struct TweenValue {
  Vec3 value{};
  bool set = false;
};

template <>
struct Codec<TweenValue> {
  static std::string name() { return "a number or a vector"; }
  static std::optional<Resolver<TweenValue>> parse(const nlohmann::json& j, LoadContext& ctx);
};

/// One named animation: what it drives, and how it plays (the TweenDef's fields, read by the same
/// names); every member has a default.
struct TweenAnimationEntry : TweenDef {
  std::string name;
  TweenAnimationKind kind = TweenAnimationKind::Move;
  TweenValue from;  ///< Set just before playing when given; else the current value is the start.
  TweenValue to;
  float duration = 0.3f;
};

template <>
struct Codec<TweenAnimationEntry> {
  static std::string name() { return "a tween animation"; }
  static std::optional<Resolver<TweenAnimationEntry>> parse(const nlohmann::json& j, LoadContext& ctx);
};

class TweenAnimation : public Component {
 public:
  std::vector<TweenAnimationEntry> animations;  ///< The named animations.
  std::string playOnEnable;                     ///< Played each time the component is enabled; empty: none.

  template <class F>
  static void describe(F& f) {
    f.field("animations", &TweenAnimation::animations).field("playOnEnable", &TweenAnimation::playOnEnable);
  }

  /// Kills what this component runs and plays `name` from its start; false (logged) if unknown.
  bool restart(std::string_view name, std::function<void()> onComplete = {});
  /// Kills what this component runs, without completing it.
  void stop();
  /// True while an animation of this component runs.
  [[nodiscard]] bool isPlaying() const;
  /// The animation called `name`, or null.
  [[nodiscard]] const TweenAnimationEntry* find(std::string_view name) const;

 private:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  std::vector<TweenRef> running_ = withRoom(2);  // a restart in play then adds to no new list
  static std::vector<TweenRef> withRoom(size_t n) {
    std::vector<TweenRef> v;
    v.reserve(n);
    return v;
  }
};

}  // namespace fp
