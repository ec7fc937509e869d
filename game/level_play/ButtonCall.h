#pragma once
// Binds a button in scene data to one of the game's operations, e.g. "Give_Germs(false)" on the
// gameplay controller: the scene names the call, this component adds it as a click listener.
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

 private:
  void start() override;
};

}  // namespace game
