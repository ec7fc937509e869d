#pragma once
// Counters keep their numbers as decimal text: child 1 of a counter carries the UI text.
#include <string_view>

namespace fp {
class SceneObject;
class Text;
}  // namespace fp

namespace game {

/// The integer written in `text` (blanks around it allowed), or 0 when it is not one or does not fit 32 bits.
[[nodiscard]] int parseDecimalOrZero(std::string_view text);
/// The UI text on child 1 of `counter`, or null when the counter or its text is missing.
[[nodiscard]] fp::Text* counterText(const fp::SceneObject* counter);

}  // namespace game
