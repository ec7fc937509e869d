#pragma once
// The SQLite side of the settings store: one connection, the settings table and the statements
// reused every frame. Private to platform/storage; the game talks to SettingsStore.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fp {

/// A stored value: the game keeps ints; floats and texts are there for the engine.
using SettingValue = std::variant<int, float, std::string>;

/// How far a committed frame survives: process death only, or power loss as well.
enum class SettingsDurability {
  ProcessDeath,  ///< WAL + synchronous=NORMAL: survives SIGKILL and crashes, not a power cut.
  PowerLoss,     ///< WAL + synchronous=FULL: every commit is fsynced, survives a power cut too.
};

class SettingsDatabase {
 public:
  /// Why an open failed: the file's content is bad (set it aside), or the path cannot be used.
  enum class Status { Ok, Damaged, Unavailable, ReadOnly };

  /// What open() found; db is set only when status is Ok; rows when Ok or ReadOnly (a file this
  /// process may not write, read without writing).
  struct OpenResult {
    Status status = Status::Unavailable;
    std::string reason;
    std::unique_ptr<SettingsDatabase> db;
    std::vector<std::pair<std::string, SettingValue>> rows;
  };

  /// Opens or creates the file, checks it (schema, quick_check, every row readable) and loads it.
  [[nodiscard]] static OpenResult open(const std::filesystem::path& file, SettingsDurability durability);
  /// What still reads cleanly from a damaged file (opened read-only, never changed): the integer
  /// rows whose key passes keep, found by a scan and then by looking up each candidate key.
  [[nodiscard]] static std::vector<std::pair<std::string, SettingValue>> salvage(
      const std::filesystem::path& file, const std::function<bool(std::string_view)>& keep,
      const std::vector<std::string>& candidates);
  /// A private in-memory database with the same table and statements.
  [[nodiscard]] static std::unique_ptr<SettingsDatabase> openInMemory();

  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  /// Starts the frame's write transaction (takes the write lock at once).
  [[nodiscard]] bool begin();
  /// Upserts one row through the reused prepared statement; the key is always a bound parameter.
  [[nodiscard]] bool put(std::string_view key, const SettingValue& value);
  /// Commits the frame's transaction; durable on return at the chosen durability.
  [[nodiscard]] bool commit();
  /// Abandons the frame's transaction after a failed put or commit.
  void rollback();
  /// The last SQLite error, for log lines.
  [[nodiscard]] std::string lastError() const;

 private:
  explicit SettingsDatabase(sqlite3* db) : db_(db) {}
  [[nodiscard]] bool prepareStatements();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace fp
