/*
 * Turns counter text into numbers and finds the text on a counter, answering 0 or null instead of
 * failing.
 */
#include "game/progress/CounterText.h"

#include <charconv>
#include <cstdint>

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace game {

int parseDecimalOrZero(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // One optional sign; from_chars takes only '-'.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this test "+-5" would pass as -5 once the plus is gone.
    if (!text.empty() && text.front() == '-') return 0;
  }
  if (text.empty()) return 0;
  int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so "12a" is caught by end and a number
  // too large by ec.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return v;
}

fp::Text* counterText(const fp::SceneObject* counter) {
  fp::SceneObject* label = counter ? counter->child(1) : nullptr;
  return label ? label->getComponent<fp::Text>() : nullptr;
}

}  // namespace game
