#pragma once
// The game's persistent key-value store. Reads and writes hit an in-memory map at once;
// endFrame() makes the frame's writes durable in one SQLite transaction.
//
//   auto store = SettingsStore::open(dataDirectory(option) / kSettingsFileName);
//   SettingsStore::setCurrent(store.get());
//   SettingsStore::current().setInt("StarsLevel12", 3);   // acknowledged, visible to reads
//   SettingsStore::current().endFrame();                  // durable (the engine calls this)
//
// Single-threaded: call everything from the main thread.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/storage/SettingsDatabase.h"

namespace fp {

/// Options for SettingsStore::open; every member has a default.
struct SettingsStoreDef {
  /// PowerLoss fsyncs each frame that wrote something; ProcessDeath only survives crashes and kill -9.
  SettingsDurability durability = SettingsDurability::PowerLoss;
  /// The keys worth keeping from a damaged file (integer rows only); null keeps nothing.
  std::function<bool(std::string_view key)> salvage;
  /// Keys looked up one by one in a damaged file, past the bad pages a scan stops at.
  std::vector<std::string> salvageCandidates;
};

/// The valid range of an integer key, or nullopt when any value is valid.
using IntLimits = std::function<std::optional<std::pair<int, int>>(std::string_view key)>;

class SettingsStore {
 public:
  /// Opens or creates the file. A damaged file is renamed aside and a fresh store starts; a path
  /// that cannot be used gives an in-memory store and an error in the log. Never returns null.
  [[nodiscard]] static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file,
                                                           const SettingsStoreDef& def = {});
  /// A store that keeps nothing after it is destroyed (tests, and the fallback).
  [[nodiscard]] static std::unique_ptr<SettingsStore> openInMemory();

  /// Writes what is still pending, then closes; clears current() if it pointed here.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  [[nodiscard]] int getInt(std::string_view key) const;          ///< 0 when absent; a float is truncated.
  /// Gives integer keys a valid range: getInt then reads a value outside it as the nearest valid
  /// one and logs that once per key; the stored value stays as it is until it is written.
  void setIntLimits(IntLimits limits) { limits_ = std::move(limits); }
  void setInt(std::string_view key, int value);                  ///< Visible at once, durable at endFrame().
  [[nodiscard]] float getFloat(std::string_view key) const;      ///< 0 when absent; an int is converted.
  void setFloat(std::string_view key, float value);              ///< NaN is kept as 0 (SQLite has no NaN).
  [[nodiscard]] std::string getString(std::string_view key) const;  ///< "" when absent or not a text.
  void setString(std::string_view key, std::string_view value);  ///< Any bytes, including NUL.
  [[nodiscard]] bool hasKey(std::string_view key) const;         ///< True once written, whatever the type.

  /// Commits every write since the last endFrame() in one transaction. On failure (disk full,
  /// file locked) the writes stay pending and are retried next frame; the log says so once.
  void endFrame();

  [[nodiscard]] std::size_t pendingWrites() const { return dirty_.size(); }  ///< Keys awaiting endFrame().
  [[nodiscard]] bool isPersistent() const { return persistent_; }  ///< False for an in-memory store.
  /// True when the file could be read but not written: its progress is shown, nothing is saved.
  [[nodiscard]] bool isReadOnly() const { return readOnly_; }
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }  ///< Empty when in memory.

  /// Makes store the one the game reaches through current(); null goes back to the fallback.
  static void setCurrent(SettingsStore* store);
  /// The current store; without one, a lazily opened in-memory store (with a warning, once).
  [[nodiscard]] static SettingsStore& current();

 private:
  struct Entry {
    SettingValue value;
    bool dirty = false;
  };
  // Transparent hashing: lookups by string_view without building a string.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  SettingsStore(std::unique_ptr<SettingsDatabase> db, std::filesystem::path file, bool persistent);
  void set(std::string_view key, SettingValue value);
  [[nodiscard]] const SettingValue* find(std::string_view key) const;

  std::unique_ptr<SettingsDatabase> db_;
  std::filesystem::path file_;
  bool persistent_ = false;
  bool readOnly_ = false;
  bool failing_ = false;  // the last endFrame() failed; log once per streak
  IntLimits limits_;
  mutable std::unordered_map<std::string, int, KeyHash, std::equal_to<>> warned_;  // key -> value said out of range
  Map values_;
  std::vector<Map::value_type*> dirty_;  // unordered_map nodes stay put across rehashing
};

/// The file name of the settings store inside the data directory.
inline constexpr const char* kSettingsFileName = "settings.db";

}  // namespace fp
