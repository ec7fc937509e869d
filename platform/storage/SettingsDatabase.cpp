#include "platform/storage/SettingsDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace fp {
namespace {

// Bumped when the table changes shape; a file with a larger number was written by a newer build.
constexpr int kSchemaVersion = 1;
// Another process holding the write lock (the game started twice) is waited for this long.
constexpr int kBusyTimeoutMs = 250;
// The one table, as SQLite keeps its text in the schema.
constexpr const char* kCreateSql = "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

using Status = SettingsDatabase::Status;

// Content faults mean the file must be set aside; anything else is about the path or the system.
Status classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return Status::Damaged;
    default: return Status::Unavailable;
  }
}

struct Failure {
  Status status;
  std::string reason;
};

// One log line per event: SQLite's multi-line reports are folded onto one line.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string describe(sqlite3* db, int rc) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  msg = oneLine(msg + " (code " + std::to_string(rc) + ")");
  return (rc & 0xff) == SQLITE_CORRUPT ? "corrupt: " + msg : msg;
}

// Runs a statement to completion; each result row's first column goes to onRow.
template <class OnRow>
int run(sqlite3* db, const char* sql, OnRow&& onRow) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    onRow(text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(st, 0)))
               : std::string());
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
int run(sqlite3* db, const char* sql) {
  return run(db, sql, [](const std::string&) {});
}

// The file must hold our one table, exactly (key, value), or nothing at all yet.
std::optional<Failure> checkSchema(sqlite3* db) {
  std::set<std::string> tables;
  int rc = run(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
               [&](const std::string& name) { tables.insert(name); });
  if (rc != SQLITE_OK) return Failure{classify(rc), describe(db, rc)};
  std::string version;
  rc = run(db, "PRAGMA user_version", [&](const std::string& v) { version = v; });
  if (rc != SQLITE_OK) return Failure{classify(rc), describe(db, rc)};
  if (std::atoi(version.c_str()) > kSchemaVersion)
    return Failure{Status::Damaged, "written by a newer format (version " + version + ")"};
  if (tables.empty()) return std::nullopt;
  if (!tables.contains("settings")) {
    std::string names;
    for (auto& t : tables) names += (names.empty() ? "" : ", ") + t;
    return Failure{Status::Damaged, "unexpected schema: tables " + names + " but no settings table"};
  }
  std::vector<std::string> columns;
  rc = run(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid",
           [&](const std::string& c) { columns.push_back(c); });
  if (rc != SQLITE_OK) return Failure{classify(rc), describe(db, rc)};
  if (columns != std::vector<std::string>{"key", "value"}) {
    std::string names;
    for (auto& c : columns) names += (names.empty() ? "" : ", ") + c;
    return Failure{Status::Damaged, "unexpected schema: settings has columns (" + names + ")"};
  }
  // The names alone are not enough: without its key constraint, or with a trigger, a CHECK, an
  // index or a view, the table does not behave as the store relies on (saves refused or altered,
  // a key stored twice). Only the table exactly as the store creates it will do.
  std::vector<std::string> objects;
  rc = run(db, "SELECT type || ' ' || name || ': ' || coalesce(sql, '') FROM sqlite_schema "
               "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name",
           [&](const std::string& o) { objects.push_back(o); });
  if (rc != SQLITE_OK) return Failure{classify(rc), describe(db, rc)};
  if (objects != std::vector<std::string>{std::string("table settings: ") + kCreateSql}) {
    std::string found;
    for (auto& o : objects)
      if (o != std::string("table settings: ") + kCreateSql) found += (found.empty() ? "" : "; ") + oneLine(o);
    return Failure{Status::Damaged, "unexpected schema: the settings table is not the store's own (" + found + ")"};
  }
  return std::nullopt;
}

std::optional<Failure> checkIntegrity(sqlite3* db) {
  std::string report;
  int rc = run(db, "PRAGMA quick_check(3)", [&](const std::string& line) {
    std::string text = line;
    if (text.starts_with("*** in database main ***")) text.erase(0, 24);
    while (!text.empty() && (text[0] == '\n' || text[0] == ' ')) text.erase(0, 1);
    report += (report.empty() ? "" : "; ") + text;
  });
  if (rc != SQLITE_OK) return Failure{classify(rc), describe(db, rc)};
  if (report != "ok") return Failure{Status::Damaged, "corrupt: quick_check found " + oneLine(report)};
  return std::nullopt;
}

std::optional<Failure> configure(sqlite3* db, SettingsDurability durability) {
  std::string mode;
  int rc = run(db, "PRAGMA journal_mode = WAL", [&](const std::string& m) { mode = m; });
  if (rc != SQLITE_OK) return Failure{classify(rc), describe(db, rc)};
  // Without WAL (a file system lacking shared memory) the rollback journal is only safe fully synced.
  const bool full = durability == SettingsDurability::PowerLoss || mode != "wal";
  rc = run(db, full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
  if (rc == SQLITE_OK) rc = run(db, "PRAGMA journal_size_limit = 1048576");
  if (rc != SQLITE_OK) return Failure{classify(rc), describe(db, rc)};
  return std::nullopt;
}

std::optional<Failure> createTable(sqlite3* db) {
  const std::string sql =
      "BEGIN IMMEDIATE;"
      "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"  // = kCreateSql
      "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
      "COMMIT;";
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Failure f{classify(rc), describe(db, rc)};
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return f;
  }
  return std::nullopt;
}

SettingValue readValue(sqlite3_stmt* st, int col) {
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 v = sqlite3_column_int64(st, col);
      return int(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
    }
    case SQLITE_FLOAT: return float(sqlite3_column_double(st, col));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      auto* p = static_cast<const char*>(sqlite3_column_blob(st, col));
      return std::string(p ? p : "", size_t(sqlite3_column_bytes(st, col)));
    }
    default: return 0;  // NULL: only a NaN float is ever stored that way.
  }
}

std::optional<Failure> loadRows(sqlite3* db, std::vector<std::pair<std::string, SettingValue>>& rows) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr);
  if (rc != SQLITE_OK) return Failure{classify(rc), describe(db, rc)};
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
    rows.emplace_back(std::string(k ? k : "", size_t(sqlite3_column_bytes(st, 0))), readValue(st, 1));
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return Failure{classify(rc), describe(db, rc)};
  return std::nullopt;
}

// Read by hand before SQLite opens the file: SQLite, meeting junk next to a -wal or -shm, may
// reset those companions, and they are part of what gets set aside.
std::optional<std::string> checkHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;  // absent, or unreadable: SQLite's own error says which
  char header[16] = {};
  in.read(header, sizeof header);
  const auto got = in.gcount();
  if (got == 0) return std::nullopt;  // an empty file is a new database
  if (got < std::streamsize(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
    return "not a database: the file does not start with a SQLite header";
  return std::nullopt;
}

// "file:" URI for a path: everything but plain characters percent-encoded ('?' and '#' included).
std::string fileUri(const std::filesystem::path& file, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += char(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    }
  }
  return uri + "?" + query;
}

// Whether this process may change the file: the file itself and its folder (for the WAL) must be writable.
bool writable(const std::filesystem::path& file) {
  const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  return access(file.c_str(), W_OK) == 0 && access(dir.c_str(), W_OK) == 0;
}

// Reads a file this process may not write: the rows, or why not. "mode=ro" needs the WAL index
// beside the file; in a read-only folder without one only "immutable" can read it.
Status readOnly(const std::filesystem::path& file, std::vector<std::pair<std::string, SettingValue>>& rows,
                std::string& reason) {
  for (const char* query : {"mode=ro", "immutable=1"}) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(fileUri(file, query).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::optional<Failure> failure;
    if (rc != SQLITE_OK) {
      failure = Failure{classify(rc), describe(raw, rc)};
    } else {
      sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_extended_result_codes(raw, 1);
      failure = checkSchema(raw);
      if (!failure) failure = checkIntegrity(raw);
      if (!failure) failure = loadRows(raw, rows);
    }
    sqlite3_close(raw);
    if (!failure) return Status::Ok;
    rows.clear();
    reason = failure->reason;
    if (failure->status == Status::Damaged) return Status::Damaged;
  }
  return Status::Unavailable;
}

}  // namespace

SettingsDatabase::OpenResult SettingsDatabase::open(const std::filesystem::path& file,
                                                    SettingsDurability durability) {
  OpenResult result;
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    result.reason = "the path is a directory";
    return result;
  }
  if (auto bad = checkHeader(file)) {
    result.status = Status::Damaged;
    result.reason = *bad;
    return result;
  }
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<SettingsDatabase> db(new SettingsDatabase(raw));
  if (rc != SQLITE_OK) {
    result.status = classify(rc);
    result.reason = describe(raw, rc);
    return result;
  }
  // Until the file passes its checks, closing must not checkpoint a WAL into it or delete the WAL:
  // a damaged set is kept as found.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  std::optional<Failure> failure = checkSchema(raw);
  if (!failure) failure = checkIntegrity(raw);
  if (!failure && sqlite3_db_readonly(raw, "main") == 1)
    failure = Failure{Status::Unavailable, "the file is read-only"};
  if (!failure) failure = configure(raw, durability);
  if (!failure) failure = createTable(raw);
  if (!failure && !db->prepareStatements()) failure = Failure{classify(sqlite3_errcode(raw)), db->lastError()};
  if (!failure) failure = loadRows(raw, result.rows);
  if (!failure) sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (failure) {
    result.status = failure->status;
    result.reason = failure->reason;
    result.rows.clear();
    // A file that holds progress but may not be written is still shown: read it without writing.
    if (failure->status == Status::Unavailable && !writable(file) &&
        std::filesystem::file_size(file, ec) > 0 && !ec) {
      db.reset();
      std::string why;
      if (readOnly(file, result.rows, why) == Status::Ok) {
        result.status = Status::ReadOnly;
        result.reason = "the file or its folder is read-only";
      }
    }
    return result;
  }
  result.status = Status::Ok;
  result.db = std::move(db);
  return result;
}

std::vector<std::pair<std::string, SettingValue>> SettingsDatabase::salvage(
    const std::filesystem::path& file, const std::function<bool(std::string_view)>& keep,
    const std::vector<std::string>& candidates) {
  std::vector<std::pair<std::string, SettingValue>> kept;
  if (!keep && candidates.empty()) return kept;
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(fileUri(file, "mode=ro").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(raw);
    return kept;
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::map<std::string, int, std::less<>> found;
  // Clean means: a key the game saves, holding a 32-bit integer as the game writes them.
  auto take = [&](sqlite3_stmt* st, int keyCol, int valueCol, std::string_view key) {
    if (sqlite3_column_type(st, valueCol) != SQLITE_INTEGER) return;
    sqlite3_int64 v = sqlite3_column_int64(st, valueCol);
    if (v < INT_MIN || v > INT_MAX) return;
    std::string k(key);
    if (keyCol >= 0) {
      auto* p = static_cast<const char*>(sqlite3_column_blob(st, keyCol));
      k.assign(p ? p : "", size_t(sqlite3_column_bytes(st, keyCol)));
    }
    if (keep && !keep(k)) return;
    found.emplace(std::move(k), int(v));
  };
  // A scan in key order stops at the first bad page; a lookup by key goes round it.
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(raw, "SELECT key, value FROM settings", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) take(st, 0, 1, {});
  sqlite3_finalize(st);
  st = nullptr;
  if (sqlite3_prepare_v2(raw, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
    for (const std::string& key : candidates) {
      if (found.count(key)) continue;
      sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) take(st, -1, 0, key);
      sqlite3_reset(st);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(raw);
  for (auto& [k, v] : found) kept.emplace_back(k, v);
  return kept;
}

std::unique_ptr<SettingsDatabase> SettingsDatabase::openInMemory() {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<SettingsDatabase> db(new SettingsDatabase(raw));
  if (rc != SQLITE_OK || createTable(raw) || !db->prepareStatements()) return nullptr;
  return db;
}

SettingsDatabase::~SettingsDatabase() {
  for (sqlite3_stmt* st : {begin_, upsert_, commit_, rollback_}) sqlite3_finalize(st);
  sqlite3_close(db_);  // the last connection checkpoints and removes the WAL
}

bool SettingsDatabase::prepareStatements() {
  auto prep = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  return prep("BEGIN IMMEDIATE", &begin_) &&
         prep("INSERT INTO settings(key, value) VALUES(?1, ?2) "
              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
              &upsert_) &&
         prep("COMMIT", &commit_) && prep("ROLLBACK", &rollback_);
}

namespace {
bool stepOnce(sqlite3_stmt* st) {
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc == SQLITE_DONE;
}
}  // namespace

bool SettingsDatabase::begin() { return stepOnce(begin_); }

bool SettingsDatabase::put(std::string_view key, const SettingValue& value) {
  sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
  if (auto* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert_, 2, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(upsert_, 2, double(*f));
  } else {
    auto& s = std::get<std::string>(value);
    sqlite3_bind_text(upsert_, 2, s.data(), int(s.size()), SQLITE_STATIC);
  }
  bool ok = stepOnce(upsert_);
  sqlite3_clear_bindings(upsert_);  // the bound texts are not ours to keep pointing at
  return ok;
}

bool SettingsDatabase::commit() { return stepOnce(commit_); }

void SettingsDatabase::rollback() {
  if (!sqlite3_get_autocommit(db_)) stepOnce(rollback_);
}

std::string SettingsDatabase::lastError() const { return describe(db_, sqlite3_extended_errcode(db_)); }

}  // namespace fp
