#pragma once
// Reading JSON text that anyone may have written: every failure is one message with the line and
// column, never an exception, and nesting is capped so a hostile file cannot exhaust the stack or
// the memory of whatever walks the tree afterwards.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fp {

/// Lists and objects inside each other, at most: deep enough for any authored scene.
inline constexpr std::size_t kMaxJsonDepth = 128;

/// Parses text; on failure appends "file:line:col: ..." to errors and returns nullopt.
[[nodiscard]] std::optional<nlohmann::json> parseJsonText(std::string_view text, const std::string& file,
                                                          std::vector<std::string>& errors,
                                                          std::size_t maxDepth = kMaxJsonDepth);

/// Appends one JSON pointer step for key to pointer, escaped as pointers escape '~' and '/'.
void appendPointerStep(std::string& pointer, std::string_view key);

}  // namespace fp
