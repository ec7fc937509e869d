#pragma once
// The saved progress keys and the values each may hold. A value outside its range (a file edited
// by hand, written by a broken build) is read as the nearest valid one, so no level, skin or
// counter is ever looked up or added to beyond what exists; the stored value itself is kept.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fp {
class Resources;
class SettingsStore;
struct SettingsStoreDef;
}  // namespace fp

namespace game {

/// Skins the content has: walker templates and house sprites numbered from 1.
struct SkinCounts {
  int walkers = 1;
  int houses = 1;
};

/// Gem balances and hint stocks stay far below the 32-bit limit, so adding a reward cannot overflow.
inline constexpr int kMaxGems = 1'000'000'000;
inline constexpr int kMaxHints = 1'000'000;

/// The valid range of a saved key, or nullopt for a key the game does not save. maxLevels <= 0
/// means the level count is not known yet.
[[nodiscard]] std::optional<std::pair<int, int>> savedKeyRange(std::string_view key, int maxLevels,
                                                               const SkinCounts& skins);
/// Whether the game saves this key (the salvage of a damaged file keeps only these).
[[nodiscard]] bool isSavedKey(std::string_view key);
/// Every key worth looking up in a damaged file, numbered keys up to generous limits.
[[nodiscard]] std::vector<std::string> savedKeyCandidates();

/// Counts the skins present in the content.
[[nodiscard]] SkinCounts countSkins(const fp::Resources& resources);
/// Store options that salvage the saved keys from a damaged file.
[[nodiscard]] fp::SettingsStoreDef savedKeysStoreDef();
/// Gives store the ranges above; the level count is read from GameManager when a key is read.
void applySavedKeyRanges(fp::SettingsStore& store, const fp::Resources& resources);

}  // namespace game
