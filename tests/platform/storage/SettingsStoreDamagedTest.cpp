// Damaged files are renamed aside (never deleted) and a fresh store starts; unusable paths fall
// back to memory with a loud error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "StorageTestSupport.h"

namespace fp {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::TempDir;

// A real store file of several pages, closed cleanly so everything is in the main file.
void makeRealStore(const fs::path& file) {
  auto store = SettingsStore::open(file);
  // About 80,000 bytes of values, some twenty pages of 4096, so the offsets damaged below fall
  // inside the file.
  for (int i = 0; i < 400; ++i) store->setString("StarsLevel" + std::to_string(i), std::string(200, char('a' + i % 26)));
  store->endFrame();
}

void overwrite(const fs::path& file, std::uintmax_t offset, const std::string& bytes) {
  // Opening for reading as well as writing keeps the existing content; with out alone the file
  // would be emptied first.
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(std::streamoff(offset));
  f << bytes;
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* reasonFragment;  // what the log line must say about the cause
};

const std::vector<DamageCase>& damageCases() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<DamageCase> cases = {
      {"garbage bytes",
       [](const fs::path& f) {
         std::string junk;
         for (int i = 0; i < 300; ++i) junk += "not a database; just bytes " + std::to_string(i * 7919) + "\n";
         test::writeFile(f, junk);
       },
       "not a database"},
      {"real file truncated mid-page",
       [](const fs::path& f) {
         makeRealStore(f);
         // The start of the file, with SQLite's header, survives, so it still passes for a
         // database. The odd 1234 bytes keep the cut off a page boundary.
         fs::resize_file(f, fs::file_size(f) / 2 + 1234);
       },
       "corrupt"},
      {"pages overwritten with junk",
       [](const fs::path& f) {
         makeRealStore(f);
         // Bytes 12288 to 28671. The first three pages stay whole, so the damage does not show in
         // the header.
         overwrite(f, 4096 * 3, std::string(4096 * 4, '\x5a'));
       },
       "corrupt"},
      {"another program's database",
       [](const fs::path& f) {
         RawDb raw(f);
         // A healthy database that simply is not ours: it has no settings table.
         raw.exec("CREATE TABLE scores(player TEXT, points INT); INSERT INTO scores VALUES('x', 1);");
       },
       "unexpected schema"},
      {"settings table of another shape",
       [](const fs::path& f) {
         RawDb raw(f);
         // The table's name is right, so its columns have to be looked at as well.
         raw.exec("CREATE TABLE settings(name TEXT, amount INT, extra BLOB)");
       },
       "unexpected schema"},
      {"written by a newer format",
       [](const fs::path& f) {
         RawDb raw(f);
         // The table itself is not what is objected to here; the version number alone has to give
         // the file away.
         raw.exec("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                  "PRAGMA user_version = 99;");
       },
       "newer format"},
  };
  return cases;
}

// Leaves out the -wal and -shm companions, so that one damaged store counts once.
std::vector<fs::path> damagedFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& name : test::listDir(dir))
    if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      out.push_back(dir / name);
  return out;
}

TEST(SettingsStoreDamaged, DamagedFileIsRenamedAsideAndFreshStoreWorks) {
  for (const DamageCase& c : damageCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "settings.db";
    c.make(file);
    // Read before the store opens, since opening moves the file away.
    const std::string damagedBytes = test::readFile(file);
    // Starts after the damaged file is made, so that only messages from opening it are counted.
    LogCapture log;
    {
      auto store = SettingsStore::open(file);
      ASSERT_TRUE(store->isPersistent());
      // Several cases did hold this key before the damage. Nothing is carried over into the fresh
      // store.
      EXPECT_FALSE(store->hasKey("StarsLevel1"));
      store->setInt("Hint", 2);
      store->endFrame();
    }
    auto aside = damagedFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    // A plain comparison inside EXPECT_TRUE, because EXPECT_EQ would print both binary files on a
    // failure.
    EXPECT_TRUE(test::readFile(aside[0]) == damagedBytes) << "the damaged file was changed";
    ASSERT_EQ(log.lines().size(), 1u);
    const LogLine& line = log.lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find("'" + file.string() + "' is damaged"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(c.reasonFragment), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("moved it to '" + aside[0].string() + "'"), std::string::npos) << line.text;

    log.clear();
    // The first store was closed by its scope, so the value has to come from disk. A second
    // set-aside file would mean that the fresh store was itself taken for damaged.
    auto reopened = SettingsStore::open(file);
    EXPECT_EQ(reopened->getInt("Hint"), 2);
    EXPECT_TRUE(log.lines().empty());  // the fresh file is healthy
    EXPECT_EQ(damagedFiles(dir.path()).size(), 1u);
  }
}

// The WAL belongs to the damaged file: left in place it would be replayed into the fresh one.
TEST(SettingsStoreDamaged, CompanionFilesMoveWithTheDamagedFileUntouched) {
  // The first file fails at its header. The second still looks like a database, so SQLite gets
  // further into it with the old WAL lying beside it.
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> mains = {
      {"junk main file", [](const fs::path& f) { test::writeFile(f, std::string(8192, '\x01')); }},
      {"corrupt pages behind a valid header",
       [](const fs::path& f) {
         makeRealStore(f);
         overwrite(f, 4096 * 2, std::string(4096 * 3, '\x5a'));
       }},
  };
  for (auto& [name, makeMain] : mains) {
    SCOPED_TRACE(name);
    TempDir dir;
    const fs::path file = dir / "settings.db";
    makeMain(file);
    // Written after the main file is finished, because building a real store could touch or remove
    // companions of the same name.
    test::writeFile(dir / "settings.db-wal", "old wal bytes");
    test::writeFile(dir / "settings.db-shm", "old shm bytes");
    auto store = SettingsStore::open(file);
    ASSERT_TRUE(store->isPersistent());
    auto aside = damagedFiles(dir.path());
    // Needed before the index below, and it shows that the companions were not counted as damage
    // of their own.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::readFile(aside[0].string() + "-wal"), "old wal bytes");
    // The -shm is only an index SQLite rebuilds from the WAL; it moves along, its bytes may not survive.
    EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
  }
}

TEST(SettingsStoreDamaged, SecondDamageGetsItsOwnName) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  // The second round writes over the healthy store that the first one left. The two follow each
  // other closely, so the names have to differ even then.
  for (std::string bytes : {"first junk", "second junk"}) {
    test::writeFile(file, bytes + std::string(600, '#'));
    auto store = SettingsStore::open(file);
  }
  auto aside = damagedFiles(dir.path());
  ASSERT_EQ(aside.size(), 2u);
  // Different contents prove that the second rename did not replace the first file.
  EXPECT_NE(test::readFile(aside[0]), test::readFile(aside[1]));
}

// What a kill during the very first open leaves behind is an empty file: that is not damage.
TEST(SettingsStoreDamaged, EmptyFileIsAFreshStoreNotDamage) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  // SQLite takes a file of zero bytes for a new database, so there is nothing to set aside or
  // report.
  test::writeFile(file, "");
  LogCapture log;
  auto store = SettingsStore::open(file);
  EXPECT_TRUE(store->isPersistent());
  EXPECT_TRUE(damagedFiles(dir.path()).empty());
  EXPECT_TRUE(log.lines().empty());
}

struct UnusableCase {
  const char* name;
  std::function<fs::path(const TempDir&)> make;  // returns the path to open
  bool needsNonRoot;                              // permissions do not stop root
};

TEST(SettingsStoreDamaged, UnusablePathFallsBackToMemoryWithLoudError) {
  const std::vector<UnusableCase> cases = {
      {"path is a directory",
       [](const TempDir& d) {
         fs::create_directory(d / "settings.db");
         return d / "settings.db";
       },
       false},
      {"parent is a regular file",
       [](const TempDir& d) {
         test::writeFile(d / "notadir", "x");
         return d / "notadir" / "settings.db";
       },
       false},
      {"parent does not exist", [](const TempDir& d) { return d / "missing" / "settings.db"; }, false},
  };
  for (const UnusableCase& c : cases) {
    if (c.needsNonRoot && geteuid() == 0) continue;
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = c.make(dir);
    // Listed after the case has set up its files and before the store opens, to be compared at the
    // end.
    const auto before = test::listDir(dir.path());
    LogCapture log;
    auto store = SettingsStore::open(path);
    // Opening still returns a usable store. Values last as long as the object, as the read after
    // endFrame() shows, and isPersistent() is how a caller can tell.
    EXPECT_FALSE(store->isPersistent());
    store->setInt("Hint", 1);
    store->endFrame();
    EXPECT_EQ(store->getInt("Hint"), 1);
    // More than one line is allowed here, unlike for damage, but the first has to be the error
    // that names the path and says that nothing will be saved.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("Cannot use settings file '" + path.string() + "'"), std::string::npos)
        << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("NOT be saved"), std::string::npos);
    // Not damage: nothing is set aside and what was there is still there (SQLite may add a -shm).
    EXPECT_TRUE(damagedFiles(dir.path()).empty());
    // Checks only that the earlier names still exist, so extra files do not fail the test.
    for (auto& name : before) EXPECT_TRUE(fs::exists(dir / name)) << name;
  }
}

}  // namespace
}  // namespace fp
