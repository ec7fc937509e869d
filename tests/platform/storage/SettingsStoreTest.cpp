// Reads, writes, persistence across reopen and across processes, odd keys, frame batching.
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "StorageTestSupport.h"

namespace fp {
namespace {

using test::RawDb;
using test::TempDir;

TEST(SettingsStore, AbsentKeysReadZeroAndAreNotPresent) {
  TempDir dir;
  auto store = SettingsStore::open(dir / "settings.db");
  ASSERT_TRUE(store->isPersistent());
  for (const char* key : {"Hint", "Unlock_Levels", "SelectPlayer3", "StarsLevel12", ""}) {
    EXPECT_EQ(store->getInt(key), 0) << key;
    EXPECT_EQ(store->getFloat(key), 0.0f) << key;
    EXPECT_EQ(store->getString(key), "") << key;
    EXPECT_FALSE(store->hasKey(key)) << key;
  }
}

TEST(SettingsStore, WritesAreReadBackBeforeEndFrame) {
  auto store = SettingsStore::openInMemory();
  store->setInt("Hint", 3);
  store->setInt("Hint", 4);
  EXPECT_EQ(store->getInt("Hint"), 4);
  EXPECT_TRUE(store->hasKey("Hint"));
  EXPECT_EQ(store->pendingWrites(), 1u);  // rewriting a key within a frame does not queue it twice
  store->endFrame();
  EXPECT_EQ(store->pendingWrites(), 0u);
  EXPECT_EQ(store->getInt("Hint"), 4);
}

// Every kind of value, including the int extremes, comes back exactly from the file.
TEST(SettingsStore, ValuesPersistAcrossReopen) {
  TempDir dir;
  const std::vector<std::pair<std::string, int>> ints = {
      {"Hint", 5}, {"Unlock_Levels", 12}, {"Min", INT_MIN}, {"Max", INT_MAX}, {"Minus", -1}, {"Zero", 0}};
  {
    auto store = SettingsStore::open(dir / "settings.db");
    for (auto& [k, v] : ints) store->setInt(k, v);
    store->setFloat("Volume", 0.3f);
    store->setFloat("Huge", 3.4e38f);
    store->setString("Name", std::string("a\0b", 3));
    store->endFrame();
    store->setInt("WrittenInLastFrame", 7);  // no endFrame: closing must still keep it
  }
  auto store = SettingsStore::open(dir / "settings.db");
  for (auto& [k, v] : ints) EXPECT_EQ(store->getInt(k), v) << k;
  EXPECT_TRUE(store->hasKey("Zero"));
  EXPECT_EQ(store->getFloat("Volume"), 0.3f);
  EXPECT_EQ(store->getFloat("Huge"), 3.4e38f);
  EXPECT_EQ(store->getString("Name"), std::string("a\0b", 3));
  EXPECT_EQ(store->getInt("WrittenInLastFrame"), 7);
}

// The child leaves with _exit, so only what endFrame() committed can survive.
TEST(SettingsStore, ValuesPersistAcrossProcesses) {
  TempDir dir;
  const auto file = dir / "settings.db";
  int code = test::runInChild([&] {
    auto store = SettingsStore::open(file);
    if (!store->isPersistent()) return 2;
    store->setInt("StarsLevel12", 3);
    store->setInt("SelectPlayer3", 1);
    store->endFrame();
    store->setInt("StarsLevel12", 2);  // a later frame, never completed
    store.release();                   // no destructor: the process just ends
    return 0;
  });
  ASSERT_EQ(code, 0);
  auto store = SettingsStore::open(file);
  EXPECT_EQ(store->getInt("StarsLevel12"), 3);
  EXPECT_EQ(store->getInt("SelectPlayer3"), 1);
}

// Until endFrame() the file is untouched; after it, another connection sees the whole frame.
TEST(SettingsStore, FrameBecomesVisibleToOtherReadersOnlyAtEndFrame) {
  TempDir dir;
  const auto file = dir / "settings.db";
  auto store = SettingsStore::open(file);
  RawDb raw(file);
  for (int i = 0; i < 100; ++i) store->setInt("k" + std::to_string(i), i);
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings"), "0");
  store->endFrame();
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings"), "100");
  EXPECT_EQ(raw.scalar("SELECT sum(value) FROM settings"), "4950");
  EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
}

// Keys are data, never SQL: each round-trips and the table keeps exactly one row per key.
TEST(SettingsStore, KeysWithQuotesAndSqlRoundTripAsPlainKeys) {
  const std::vector<std::string> keys = {
      "it's",
      "\"double\"",
      "a;b;c",
      "x'); DROP TABLE settings;--",
      "'; DELETE FROM settings WHERE '1'='1",
      "Robert'); UPDATE settings SET value = 99;--",
      "%_*?[]",
      "\\backslash\\",
      "",
      "   ",
      std::string("nul\0inside", 10),
      std::string("nul\0other", 9),
      "ключ ünïcødé 鍵",
      std::string(5000, 'L'),
  };
  TempDir dir;
  const auto file = dir / "settings.db";
  {
    auto store = SettingsStore::open(file);
    for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], int(i) + 1);
    store->endFrame();
  }
  auto store = SettingsStore::open(file);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->getInt(keys[i]), int(i) + 1) << "key #" << i;
  EXPECT_FALSE(store->hasKey("nul"));  // the bytes after a NUL are part of the key

  RawDb raw(file);
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings"), std::to_string(keys.size()));
  EXPECT_EQ(raw.scalar("SELECT group_concat(name) FROM sqlite_schema WHERE type = 'table'"), "settings");
  EXPECT_EQ(raw.scalar("SELECT value FROM settings WHERE key = ?1", &keys[3]), "4");
}

// The game stores ints; reading with another getter converts or gives the empty value.
TEST(SettingsStore, ReadingWithAnotherTypeConverts) {
  auto store = SettingsStore::openInMemory();
  store->setFloat("f", 2.75f);
  store->setFloat("neg", -2.75f);
  store->setFloat("big", 1e20f);
  store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store->setInt("i", 7);
  store->setString("s", "12");
  struct Row {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  };
  for (const Row& r : {Row{"f", 2, 2.75f, ""}, Row{"neg", -2, -2.75f, ""}, Row{"big", INT_MAX, 1e20f, ""},
                       Row{"nan", 0, 0.0f, ""}, Row{"i", 7, 7.0f, ""}, Row{"s", 0, 0.0f, "12"}}) {
    EXPECT_EQ(store->getInt(r.key), r.asInt) << r.key;
    EXPECT_EQ(store->getFloat(r.key), r.asFloat) << r.key;
    EXPECT_EQ(store->getString(r.key), r.asString) << r.key;
  }
}

// A value written as one type and later as another keeps only the last, in memory and on disk.
TEST(SettingsStore, RetypedKeyKeepsLastValueAfterReopen) {
  TempDir dir;
  {
    auto store = SettingsStore::open(dir / "settings.db");
    store->setString("Coins", "many");
    store->endFrame();
    store->setInt("Coins", 250);
    store->endFrame();
  }
  auto store = SettingsStore::open(dir / "settings.db");
  EXPECT_EQ(store->getInt("Coins"), 250);
  EXPECT_EQ(store->getString("Coins"), "");
}

// Another process holding the write lock must not cost a write: it stays pending and lands later.
TEST(SettingsStore, LockedFileKeepsWritesPendingAndRetries) {
  TempDir dir;
  const auto file = dir / "settings.db";
  auto store = SettingsStore::open(file);
  RawDb other(file);
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
  LogCapture log;
  store->setInt("Hint", 1);
  store->endFrame();
  store->setInt("Coins", 2);
  store->endFrame();
  EXPECT_EQ(store->pendingWrites(), 2u);
  EXPECT_EQ(store->getInt("Hint"), 1);
  int errors = 0;
  for (auto& l : log.lines()) errors += l.level == LogLevel::Error && l.text.find("Could not save settings") == 0;
  EXPECT_EQ(errors, 1);  // once per failure streak, not once per frame
  ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
  store->endFrame();
  EXPECT_EQ(store->pendingWrites(), 0u);
  EXPECT_TRUE(log.contains("saved to '" + file.string() + "' again"));
  EXPECT_EQ(other.scalar("SELECT value FROM settings WHERE key = 'Coins'"), "2");
  EXPECT_EQ(other.scalar("SELECT value FROM settings WHERE key = 'Hint'"), "1");
}

TEST(SettingsStore, CurrentFallsBackToOneInMemoryStoreWithOneWarning) {
  SettingsStore::setCurrent(nullptr);
  LogCapture log;
  SettingsStore::current().setInt("Hint", 9);
  SettingsStore::current().endFrame();
  EXPECT_EQ(SettingsStore::current().getInt("Hint"), 9);  // the same store each time
  EXPECT_FALSE(SettingsStore::current().isPersistent());
  int warnings = 0;
  for (auto& l : log.lines()) warnings += l.level == LogLevel::Warning && l.text.find("in-memory") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST(SettingsStore, CurrentIsTheStoreSetUntilThatStoreDies) {
  SettingsStore::setCurrent(nullptr);
  const SettingsStore* fallback = &SettingsStore::current();  // made now, so no later store can take its address
  auto store = SettingsStore::openInMemory();
  SettingsStore::setCurrent(store.get());
  EXPECT_EQ(&SettingsStore::current(), store.get());
  SettingsStore::current().setInt("Unlock_Levels", 4);
  EXPECT_EQ(store->getInt("Unlock_Levels"), 4);
  const SettingsStore* dead = store.get();
  store.reset();
  EXPECT_NE(&SettingsStore::current(), dead);  // no dangling reference to a destroyed store
  EXPECT_EQ(&SettingsStore::current(), fallback);
  EXPECT_EQ(SettingsStore::current().getInt("Unlock_Levels"), 0);
}

}  // namespace
}  // namespace fp
