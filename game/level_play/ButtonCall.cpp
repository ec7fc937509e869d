/*
 * Turns the call text from scene data into a function through two tables, one keyed by the whole
 * text and one by the name before the parenthesis. At start an unknown call is logged and gets no
 * click listener, so calls must be registered before the buttons that use them start. Each click
 * looks the call up again, so a replaced entry takes effect at once.
 */
#include "game/level_play/ButtonCall.h"

#include <functional>
#include <map>

#include "game/cross_promotion/CP_Manager.h"
#include "game/level_play/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace game {

namespace {
using Call = ButtonCall::Call;

// Wraps a function on component T as a Call; the component is looked up on the target at each
// call, and false means the target has none.
template <class T>
Call on(std::function<void(T&)> fn) {
  return [fn](fp::SceneObject& o) {
    T* c = o.getComponent<T>();
    if (c) fn(*c);
    return c != nullptr;
  };
}

std::map<std::string, Call>& calls() {
  // Built on first use, so a registration made during static initialisation finds the table ready.
  static std::map<std::string, Call> table{
      {"Give_Germs(false)", on<GamePlayManager>([](GamePlayManager& m) { m.Give_Germs(false); })},
      {"Give_Germs(true)", on<GamePlayManager>([](GamePlayManager& m) { m.Give_Germs(true); })},
      {"Retry()", on<GamePlayManager>([](GamePlayManager& m) { m.Retry(); })},
      {"Give_Hint(false)", on<GamePlayManager>([](GamePlayManager& m) { m.Give_Hint(false); })},
      {"Skip_CP()", on<CP_Manager>([](CP_Manager& m) { m.Skip_CP(); })},
  };
  return table;
}

std::map<std::string, ButtonCall::TextCall>& textCalls() {
  static std::map<std::string, ButtonCall::TextCall> table;
  return table;
}

// "Name(text)" split into its name and text; false when it is not written that way.
bool splitCall(const std::string& call, std::string& name, std::string& text) {
  // For "SceneName(Menu)" open is 9 and the size 15, so the text is the 15 - 9 - 2 = 4 characters
  // from index 10. "Name()" is accepted and gives an empty text.
  const size_t open = call.find('(');
  if (open == std::string::npos || call.size() < open + 2 || call.back() != ')') return false;
  name = call.substr(0, open);
  text = call.substr(open + 1, call.size() - open - 2);
  return true;
}
}  // namespace

void ButtonCall::addCall(const std::string& name, Call c) { calls()[name] = std::move(c); }

void ButtonCall::addTextCall(const std::string& name, TextCall c) { textCalls()[name] = std::move(c); }

bool ButtonCall::knows(const std::string& c) {
  if (calls().count(c)) return true;
  std::string name, text;
  return splitCall(c, name, text) && textCalls().count(name);
}

void ButtonCall::start() {
  if (!knows(call)) {
    fp::log::error("ButtonCall on '" + object().name() + "': unknown call '" + call + "'");
    return;
  }
  if (auto* b = object().getComponent<fp::Button>())
    b->onClick.addListener([h = fp::Handle<ButtonCall>(this)] {
      if (ButtonCall* c = h.get()) c->invokeCall();
    });
}

bool ButtonCall::invokeCall() {
  fp::SceneObject* t = target.get();
  if (!t) return false;
  // The whole text is tried first, so an exact entry wins over a text call of the same name.
  if (auto it = calls().find(call); it != calls().end()) return it->second(*t);
  std::string name, text;
  if (!splitCall(call, name, text)) return false;
  auto it = textCalls().find(name);
  return it != textCalls().end() && it->second(*t, text);
}

}  // namespace game
