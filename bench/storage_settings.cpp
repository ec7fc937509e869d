// A frame of 1,000 setInt calls plus endFrame(), against the same 1,000 upserts done straight on
// the sqlite3 API with the same pragmas; both durable. Arg 0: synchronous=NORMAL, 1: FULL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"

namespace {

constexpr int kWrites = 1000;

// Owns a fresh directory for one benchmark run and deletes it with everything inside on
// destruction. Each benchmark declares it before the store, so the store is destroyed first and
// its database is no longer in use when the directory goes.
struct Scratch {
  std::filesystem::path dir;
  Scratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fp-bench-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place with a unique suffix, which is why the path
    // is built in a writable string.
    dir = mkdtemp(tmpl.data());
  }
  ~Scratch() { std::filesystem::remove_all(dir); }
};

// Builds the names StarsLevel0 to StarsLevel(n-1) up front, so string formatting stays outside the
// timed loops and both write benchmarks use identical keys.
std::vector<std::string> makeKeys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("StarsLevel" + std::to_string(i));
  return keys;
}

fp::SettingsStoreDef defFor(const benchmark::State& state) {
  fp::SettingsStoreDef def;
  def.durability = state.range(0) ? fp::SettingsDurability::PowerLoss : fp::SettingsDurability::ProcessDeath;
  return def;
}

void BM_StoreFrame(benchmark::State& state) {
  Scratch scratch;
  const auto keys = makeKeys(kWrites);
  auto store = fp::SettingsStore::open(scratch.dir / "settings.db", defFor(state));
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // Adding the frame number changes every value on every pass: key 5 gets 6 in the first frame
    // and 7 in the second, so no write repeats what is already stored.
    for (int i = 0; i < kWrites; ++i) store->setInt(keys[size_t(i)], frame + i);
    store->endFrame();
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}

void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

void BM_RawTransaction(benchmark::State& state) {
  Scratch scratch;
  const auto keys = makeKeys(kWrites);
  sqlite3* db = nullptr;
  sqlite3_open((scratch.dir / "raw.db").c_str(), &db);
  exec(db, "PRAGMA journal_mode = WAL");
  // In WAL mode FULL syncs the log at each commit while NORMAL leaves syncing to checkpoints, so
  // this argument decides whether COMMIT waits for the disk.
  exec(db, state.range(0) ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
  exec(db, "PRAGMA journal_size_limit = 1048576");
  exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* commit = nullptr;
  // The statements are prepared once, outside the loop, so SQL parsing is not timed. The upsert
  // names the settings table, so it can only be prepared after the CREATE TABLE above.
  sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    sqlite3_step(begin);
    sqlite3_reset(begin);
    for (int i = 0; i < kWrites; ++i) {
      const std::string& key = keys[size_t(i)];
      // SQLITE_STATIC makes SQLite keep the pointer without copying the text. That holds because
      // keys is never changed after it is built and outlives the statement.
      sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, frame + i);
      sqlite3_step(upsert);
      sqlite3_reset(upsert);
    }
    if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError("commit failed");
    sqlite3_reset(commit);
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
  // Statements must be finalized before the close, since sqlite3_close refuses a connection that
  // still has any. Both happen before scratch removes the directory.
  for (sqlite3_stmt* st : {begin, upsert, commit}) sqlite3_finalize(st);
  sqlite3_close(db);
}

// What a game frame usually costs: a handful of writes (a level's stars, the coins) and the commit.
void BM_StoreFrameOfThreeWrites(benchmark::State& state) {
  Scratch scratch;
  auto store = fp::SettingsStore::open(scratch.dir / "settings.db", defFor(state));
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // The three writes differ in kind: the stars cycle through 1, 2, 3, 0, the coins grow every
    // frame, and the unlocked level stays 12 after the first frame.
    store->setInt("StarsLevel12", frame % 4);
    store->setInt("Coins", frame);
    store->setInt("Unlock_Levels", 12);
    store->endFrame();
  }
}

// Most frames write nothing; endFrame() must then cost next to nothing.
void BM_StoreFrameWithoutWrites(benchmark::State& state) {
  Scratch scratch;
  auto store = fp::SettingsStore::open(scratch.dir / "settings.db", defFor(state));
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->getInt("Hint"));
    store->endFrame();
  }
}

// Real time is reported because waiting for a disk sync uses hardly any CPU time and would
// otherwise be missing from the figure.
BENCHMARK(BM_StoreFrame)->ArgName("full")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawTransaction)->ArgName("full")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFrameOfThreeWrites)->ArgName("full")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFrameWithoutWrites)->ArgName("full")->Arg(0)->UseRealTime()->Unit(benchmark::kNanosecond);

}  // namespace
