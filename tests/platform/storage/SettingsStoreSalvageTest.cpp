// Saved data kept when it can be: values outside their range are read as the nearest valid one
// (the file keeps what it holds), a damaged file or a table of the wrong shape gives up the keys
// that still read cleanly, and a read-only file is shown without being written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "StorageTestSupport.h"
#include "support/ObeyFilePermissions.h"

namespace fp {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::TempDir;

std::optional<std::pair<int, int>> limits(std::string_view key) {
  if (key == "Level") return std::pair{0, 11};
  if (key == "Switch") return std::pair{0, 1};
  return std::nullopt;
}

TEST(SettingsStoreLimits, OutOfRangeReadsAsTheNearestValidValueOnceLoggedAndTheFileKeepsIt) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  {
    auto store = SettingsStore::open(file);
    store->setInt("Level", 1000);
    store->setInt("Switch", -5);
    store->setInt("Free", INT_MAX);
    store->setString("Name", "x");
  }
  auto store = SettingsStore::open(file);
  store->setIntLimits(limits);
  LogCapture log;
  EXPECT_EQ(store->getInt("Level"), 11);
  EXPECT_EQ(store->getInt("Level"), 11);
  EXPECT_EQ(store->getInt("Switch"), 0);
  EXPECT_EQ(store->getInt("Free"), INT_MAX);  // no range: as stored
  EXPECT_EQ(store->getInt("Absent"), 0);
  ASSERT_EQ(log.lines().size(), 2u);  // once per key, not per read
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.lines()[0].text, "Saved 'Level' = 1000 is outside 0..11; reading it as 11 (the saved value is kept)");
  EXPECT_EQ(log.lines()[1].text, "Saved 'Switch' = -5 is outside 0..1; reading it as 0 (the saved value is kept)");
  // In range again once the game writes it.
  store->setInt("Level", 4);
  EXPECT_EQ(store->getInt("Level"), 4);
  store.reset();
  EXPECT_EQ(SettingsStore::open(file)->getInt("Switch"), -5);  // the file was not rewritten by reading
}

// Keys a test treats as the game's: only these are salvaged.
SettingsStoreDef salvaging(std::vector<std::string> candidates = {}) {
  SettingsStoreDef def;
  def.salvage = [](std::string_view key) { return key.starts_with("k") || key == "Hint"; };
  def.salvageCandidates = std::move(candidates);
  return def;
}

std::vector<fs::path> aside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& name : test::listDir(dir))
    if (name.starts_with("settings.db.damaged-") && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      out.push_back(dir / name);
  return out;
}

struct ShapeCase {
  const char* name;
  const char* create;
  const char* after = "";  // run once the rows are in
};

// Right column names, wrong shape: without the key constraint, a trigger or a CHECK the store
// cannot work as it must (duplicate keys, refused or altered saves), so the file is damage.
TEST(SettingsStoreSalvage, ATableOfTheWrongShapeIsSetAsideAndItsKeysKept) {
  const ShapeCase cases[] = {
      {"no primary key", "CREATE TABLE settings(key, value);"},
      {"a trigger", "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
       "CREATE TRIGGER t BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"},
      {"a CHECK constraint", "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value CHECK (key <> '')) WITHOUT ROWID;"},
      {"an extra index", "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                         "CREATE INDEX v ON settings(value);"},
      {"a view beside it", "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                           "CREATE VIEW w AS SELECT * FROM settings;"},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "settings.db";
    {
      RawDb raw(file);
      ASSERT_EQ(raw.exec(c.create), 0);
      ASSERT_EQ(raw.exec("INSERT INTO settings VALUES('Hint', 5), ('k1', 7), ('engine.volume', 0.5), ('k2', 'text')"), 0);
      ASSERT_EQ(raw.exec(c.after), 0);
    }
    LogCapture log;
    auto store = SettingsStore::open(file, salvaging());
    ASSERT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInt("Hint"), 5);
    EXPECT_EQ(store->getInt("k1"), 7);
    EXPECT_FALSE(store->hasKey("engine.volume"));  // not a key the game asked to keep
    EXPECT_FALSE(store->hasKey("k2"));             // saved keys hold integers; a text is not clean
    ASSERT_EQ(aside(dir.path()).size(), 1u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("unexpected schema"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("kept 2 saved keys that still read cleanly"), std::string::npos)
        << log.lines()[0].text;
    // The fresh store is healthy and saves: no retry every frame.
    store->setInt("Hint", 6);
    store->endFrame();
    EXPECT_EQ(store->pendingWrites(), 0u);
    store.reset();
    log.clear();
    EXPECT_EQ(SettingsStore::open(file, salvaging())->getInt("Hint"), 6);
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST(SettingsStoreSalvage, AFileWithADamagedPageGivesUpMostOfItsKeys) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  std::vector<std::string> keys;
  {
    auto store = SettingsStore::open(file);
    for (int i = 0; i < 3000; ++i) {
      keys.push_back("k" + std::to_string(i));
      store->setInt(keys.back(), i);
    }
  }
  const auto size = fs::file_size(file);
  {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(std::streamoff(size / 2 / 4096 * 4096));
    f << std::string(4096, '\0');  // one zeroed page in the middle of the table
  }
  LogCapture log;
  auto store = SettingsStore::open(file, salvaging(keys));
  ASSERT_EQ(aside(dir.path()).size(), 1u);
  int kept = 0;
  for (int i = 0; i < 3000; ++i) {
    if (!store->hasKey(keys[size_t(i)])) continue;
    ++kept;
    EXPECT_EQ(store->getInt(keys[size_t(i)]), i);  // every kept value is the saved one
  }
  EXPECT_GT(kept, 2500);
  EXPECT_LT(kept, 3000);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("kept " + std::to_string(kept) + " saved keys"), std::string::npos)
      << log.lines()[0].text;
  store.reset();
  EXPECT_EQ(SettingsStore::open(file)->getInt("k" + std::to_string(3000 - 1)), kept > 0 ? 2999 : 0);
}

// A folder or file the game may not write: progress is shown, nothing is written, the log says so.
// Root ignores permissions, so the check runs in a child that gives up that power.
TEST(SettingsStoreSalvage, AReadOnlyFileIsShownButNotWritten) {
  for (bool readOnlyFolder : {false, true}) {
    SCOPED_TRACE(readOnlyFolder ? "read-only folder" : "read-only file");
    TempDir dir;
    const fs::path folder = dir / "data";
    fs::create_directory(folder);
    const fs::path file = folder / "settings.db";
    {
      auto store = SettingsStore::open(file);
      store->setInt("Unlock_Levels", 7);
    }
    const std::string before = test::readFile(file);
    int code = test::runInChild([&] {
      if (!test::obeyFilePermissions()) return 10;
      std::error_code ec;
      if (readOnlyFolder) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, ec);
      else fs::permissions(file, fs::perms::owner_read, ec);
      if (ec) return 16;
      LogCapture log;
      auto store = SettingsStore::open(file);
      if (store->getInt("Unlock_Levels") != 7) return 11;
      if (store->isPersistent() || !store->isReadOnly()) return 12;
      store->setInt("Unlock_Levels", 8);
      store->endFrame();
      if (store->getInt("Unlock_Levels") != 8) return 13;
      if (log.lines().size() != 1 || log.lines()[0].level != LogLevel::Error) return 14;
      if (log.lines()[0].text.find("read-only") == std::string::npos ||
          log.lines()[0].text.find("progress is shown but will NOT be saved") == std::string::npos)
        return 15;
      return 0;
    });
    EXPECT_EQ(code, 0);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_TRUE(test::readFile(file) == before) << "a read-only file was written";
    EXPECT_EQ(SettingsStore::open(file)->getInt("Unlock_Levels"), 7);
  }
}

}  // namespace
}  // namespace fp
