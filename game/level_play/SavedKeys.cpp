/*
 * Defines which settings keys are known and the integer range of each. savedKeyRange holds the
 * rules: isSavedKey only asks whether a range exists, and applySavedKeyRanges passes the ranges to
 * the store as limits. savedKeyCandidates spells out names for salvage, so a new key belongs in
 * both places, or just in kSwitches if it is 0 or 1.
 */
#include "game/level_play/SavedKeys.h"

#include <filesystem>

#include "game/level_play/GameManager.h"
#include "platform/core/Resources.h"
#include "platform/storage/SettingsStore.h"

namespace game {
namespace {

using Range = std::pair<int, int>;

// "n is a number in decimal without leading zeros", from 1.
bool isNumber(std::string_view s) {
  // Nine digits at most keeps the number within a 32-bit int; "0" and "007" are both refused.
  if (s.empty() || s.size() > 9 || s[0] == '0') return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool numbered(std::string_view key, std::string_view prefix) {
  return key.starts_with(prefix) && isNumber(key.substr(prefix.size()));
}

constexpr const char* kSwitches[] = {"Update", "Already_Hint", "Sound", "Music", "Playerfirst", "Housefirst",
                                     "ColourShapes"};

}  // namespace

std::optional<Range> savedKeyRange(std::string_view key, int maxLevels, const SkinCounts& skins) {
  for (const char* k : kSwitches)
    if (key == k) return Range{0, 1};
  if (key == "Hint") return Range{0, kMaxHints};
  // With 50 levels the highest index is 49. Until the level count is known, kMaxHints serves as
  // the upper bound.
  if (key == "Unlock_Levels") return Range{0, maxLevels > 0 ? maxLevels - 1 : kMaxHints};
  if (key == "Ads") return Range{0, 2};
  if (key == "CoinCounter" || key == "Coins") return Range{0, kMaxGems};
  // Counting no skins as one keeps the range at 0 to 0 instead of ending at -1.
  if (key == "Player") return Range{0, std::max(skins.walkers, 1) - 1};
  if (key == "House") return Range{0, std::max(skins.houses, 1) - 1};
  for (const char* prefix : {"Player", "House", "SelectPlayer", "SelectHouse"})
    if (numbered(key, prefix)) return Range{0, 1};
  if (numbered(key, "StarsLevel")) return Range{0, 3};
  return std::nullopt;
}

// The zero counts change only the bounds, not whether a key is known.
bool isSavedKey(std::string_view key) { return savedKeyRange(key, 0, {}).has_value(); }

std::vector<std::string> savedKeyCandidates() {
  std::vector<std::string> keys = {"Hint", "Unlock_Levels", "Ads", "CoinCounter", "Coins", "Player", "House"};
  for (const char* k : kSwitches) keys.emplace_back(k);
  for (int n = 1; n <= 100; ++n)
    for (const char* prefix : {"Player", "House", "SelectPlayer", "SelectHouse"})
      keys.push_back(prefix + std::to_string(n));
  for (int n = 1; n <= 2000; ++n) keys.push_back("StarsLevel" + std::to_string(n));
  return keys;
}

SkinCounts countSkins(const fp::Resources& resources) {
  // Counts upwards from 1 and stops at the first gap or at 100: files 1, 2 and 4 count as 2.
  // Passing an error code makes a failed lookup end the count instead of throwing.
  auto count = [&](const std::string& stem, const char* ext) {
    int n = 0;
    std::error_code ec;
    while (n < 100 && std::filesystem::exists(resources.resolve(stem + std::to_string(n + 1), ext), ec)) ++n;
    return n;
  };
  return {count("Prefebs/Characters/Green- Character ", ".json"), count("Slicing/House/Green ", ".svg")};
}

fp::SettingsStoreDef savedKeysStoreDef() {
  fp::SettingsStoreDef def;
  def.salvage = isSavedKey;
  def.salvageCandidates = savedKeyCandidates();
  return def;
}

void applySavedKeyRanges(fp::SettingsStore& store, const fp::Resources& resources) {
  const SkinCounts skins = countSkins(resources);
  // Skins are counted once and copied into the callback, but Max_Levels is read on each call, so
  // it may be set later.
  store.setIntLimits([skins](std::string_view key) {
    return savedKeyRange(key, GameManager::Instance ? GameManager::Instance->Max_Levels : 0, skins);
  });
}

}  // namespace game
