#pragma once
// Binds a button in scene data to one of the game's operations, e.g. "Give_Germs(false)" on the
// gameplay controller: the scene names the call, this component adds it as a click listener.
// Other screens register their own calls; a call registered with a text argument is written
// "Name(text)" in the scene, e.g. "SceneName(Menu)".
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace game {

class ButtonCall : public fp::Component {
 public:
  fp::Handle<fp::SceneObject> target;  ///< The object whose component is called.
  std::string call;                    ///< One of the calls listed in ButtonCall.cpp.

  template <class F>
  static void describe(F& f) {
    f.field("target", &ButtonCall::target).field("call", &ButtonCall::call);
  }

  /// Runs the call now, as a click would; false when the call or its target is unknown.
  bool invokeCall();

  /// A call on the target object; false when the target lacks what the call needs.
  using Call = std::function<bool(fp::SceneObject& target)>;
  /// A call that takes the text between the parentheses of "Name(text)".
  using TextCall = std::function<bool(fp::SceneObject& target, const std::string& text)>;
  /// Adds (or replaces) the call written exactly `name` in scenes, e.g. "RateUs()".
  static void addCall(const std::string& name, Call call);
  /// Adds (or replaces) the call `name` with a text argument, written "name(text)".
  static void addTextCall(const std::string& name, TextCall call);
  /// True when `call` names a known call.
  [[nodiscard]] static bool knows(const std::string& call);

 private:
  void start() override;
};

}  // namespace game
