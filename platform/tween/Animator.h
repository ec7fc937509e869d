#pragma once
// Authored states entered by named triggers ("Walk", "Idle", "Push", "Collide"), each with a
// procedural motion of named child parts: a body that bobs, leans, squashes, shakes or spins,
// and limbs that swing in turn. Parts return to their rest pose when a state is left.
//
//   {"type": "Animator", "initial": "Idle", "states": [
//     {"name": "Idle", "trigger": "Idle", "motion": "Bob", "amplitude": 0.02, "frequency": 1, "body": "Body"},
//     {"name": "Walk", "trigger": "Walk", "motion": "Walk", "amplitude": 0.04, "frequency": 3,
//      "swing": 25, "body": "Body", "limbs": ["LegL", "LegR"]}]}
//
// Motions (w = 2 pi frequency, t = seconds in the state, A = amplitude in world units):
//   Bob     body y += A sin(wt)                                 (breathing)
//   Walk    body y += A |sin(wt)|; limb i turns swing sin(wt + i pi)
//   Squash  body leans by swing, strains (x wider, y shorter by A |sin(wt)|); limbs step at half swing
//   Shake   body x += A sin(wt), dying out over 0.3 s; then it tilts to swing degrees over 0.2 s
//   Spin    body turns 360 frequency degrees a second
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/CodecFwd.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"

namespace fp {

/// The procedural motion of a state.
enum class AnimatorMotion { None, Bob, Walk, Shake, Squash, Spin };

template <>
struct EnumNames<AnimatorMotion> {
  static constexpr std::array<const char*, 6> names{"None", "Bob", "Walk", "Shake", "Squash", "Spin"};
};

/// Shows another sprite on a child while a state runs.
struct AnimatorSpriteSwap {
  std::string child;  ///< Child path under the animator's object.
  std::string path;   ///< Sprite resource path.
};

/// One state; every member has a default.
struct AnimatorState {
  std::string name;
  std::string trigger;  ///< The trigger that enters it; empty: its name.
  AnimatorMotion motion = AnimatorMotion::None;
  float amplitude = 0.05f;           ///< World units.
  float frequency = 2;               ///< Cycles per second.
  float swing = 20;                  ///< Degrees, for limbs, leans and tilts.
  std::string body;                  ///< Child path of the part that bobs, leans or shakes.
  std::vector<std::string> limbs;    ///< Child paths of the parts that swing.
  AnimatorSpriteSwap sprite;         ///< Optional sprite swap on entering.
};

template <>
struct Codec<AnimatorSpriteSwap> {
  static std::string name() { return "a sprite swap {child, path}"; }
  static std::optional<Resolver<AnimatorSpriteSwap>> parse(const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct Codec<AnimatorState> {
  static std::string name() { return "an animator state"; }
  static std::optional<Resolver<AnimatorState>> parse(const nlohmann::json& j, LoadContext& ctx);
};

class Animator : public Component {
 public:
  std::vector<AnimatorState> states;  ///< The authored states.
  std::string initial;                ///< The state entered at start; empty: the first.

  template <class F>
  static void describe(F& f) {
    f.field("states", &Animator::states).field("initial", &Animator::initial);
  }

  /// Enters the state this trigger names; an unknown trigger logs a debug line and changes nothing.
  void setTrigger(std::string_view trigger);
  /// The current state's name; empty before any.
  [[nodiscard]] const std::string& currentState() const;
  /// Seconds spent in the current state.
  [[nodiscard]] float stateTime() const { return time_; }

 private:
  struct Part {
    Handle<SceneObject> object;
    std::string path;
    bool used = false;  // looked up and its rest pose taken (listed ahead at start, used later)
    Vec3 position{}, scale{1, 1, 1};
    float rotation = 0;
  };

  void start() override;
  void update() override;
  void onDisable() override;
  void enter(size_t index);
  void pose();
  void restAll();
  Part* part(const std::string& path);
  void use(Part& p);

  std::vector<Part> parts_;
  size_t current_ = SIZE_MAX;
  float time_ = 0;
};

}  // namespace fp
