#include "game/level_play/ButtonCall.h"

#include <functional>
#include <map>

#include "game/level_play/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace game {

namespace {
using Call = std::function<bool(fp::SceneObject&)>;

template <class T>
Call on(std::function<void(T&)> fn) {
  return [fn](fp::SceneObject& o) {
    T* c = o.getComponent<T>();
    if (c) fn(*c);
    return c != nullptr;
  };
}

const std::map<std::string, Call>& calls() {
  static const std::map<std::string, Call> table{
      {"Give_Germs(false)", on<GamePlayManager>([](GamePlayManager& m) { m.Give_Germs(false); })},
      {"Give_Germs(true)", on<GamePlayManager>([](GamePlayManager& m) { m.Give_Germs(true); })},
      {"Retry()", on<GamePlayManager>([](GamePlayManager& m) { m.Retry(); })},
      {"Give_Hint(false)", on<GamePlayManager>([](GamePlayManager& m) { m.Give_Hint(false); })},
  };
  return table;
}
}  // namespace

void ButtonCall::start() {
  if (!calls().count(call)) {
    fp::log::error("ButtonCall on '" + object().name() + "': unknown call '" + call + "'");
    return;
  }
  if (auto* b = object().getComponent<fp::Button>())
    b->onClick.addListener([h = fp::Handle<ButtonCall>(this)] {
      if (ButtonCall* c = h.get()) c->invokeCall();
    });
}

bool ButtonCall::invokeCall() {
  auto it = calls().find(call);
  fp::SceneObject* t = target.get();
  if (it == calls().end() || !t) return false;
  return it->second(*t);
}

}  // namespace game
