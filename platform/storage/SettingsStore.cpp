/*
 * Getters read only an in-memory map, which is filled from the database when the store opens. A
 * setter changes the map entry, marks it dirty and queues a pointer to it; endFrame() puts the
 * queued entries into one transaction and empties the queue once the commit succeeds. A failed
 * frame therefore keeps its queue, and the next call writes the values as they stand by then.
 * Opening can also end in a store that lives in memory only, with the same reads and writes.
 */
#include "platform/storage/SettingsStore.h"

#include <climits>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/storage/DamagedFile.h"

namespace fp {
namespace {

SettingsStore*& currentSlot() {
  static SettingsStore* store = nullptr;
  return store;
}

// Truncates toward zero and clamps, because converting a float outside the int range is undefined:
// 2.9 gives 2, -2.9 gives -2 and 3e9 gives INT_MAX.
int toInt(float f) {
  if (!(f > float(INT_MIN))) return INT_MIN;  // also catches NaN, which setFloat never stores
  // INT_MAX has no exact float and would round up to 2147483648, so the bound is that value with
  // >=.
  if (f >= 2147483648.0f) return INT_MAX;
  return int(f);
}

std::string quoted(const std::filesystem::path& p) {
  std::string q = "'";  // appended, not "'" + ...: g++ 12 warns falsely about that form at -O3
  q += p.string();
  q += '\'';
  return q;
}

}  // namespace

SettingsStore::SettingsStore(std::unique_ptr<SettingsDatabase> db, std::filesystem::path file, bool persistent)
    : db_(std::move(db)), file_(std::move(file)), persistent_(persistent) {}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file, const SettingsStoreDef& def) {
  using Status = SettingsDatabase::Status;
  SettingsDatabase::OpenResult result = SettingsDatabase::open(file, def.durability);
  std::vector<std::pair<std::string, SettingValue>> salvaged;
  if (result.status == Status::Damaged) {
    std::string moveError;
    if (auto aside = setAsideDamagedFile(file, moveError)) {
      // Read from the copy set aside, so the fresh file never sees the damaged one's WAL.
      salvaged = SettingsDatabase::salvage(*aside, def.salvage, def.salvageCandidates);
      log::error("Settings file " + quoted(file) + " is damaged (" + result.reason + "); moved it to " +
                 quoted(*aside) + " and started a fresh store; kept " + std::to_string(salvaged.size()) +
                 " saved keys that still read cleanly");
      // Replaces the result, so the status checks below judge the fresh file.
      result = SettingsDatabase::open(file, def.durability);
    } else {
      // The status stays Damaged, which leads to the in-memory branch below and logs both reasons.
      result.reason = "damaged (" + result.reason + ") and could not be set aside: " + moveError;
    }
  }
  if (result.status == Status::ReadOnly) {
    log::error("Settings file " + quoted(file) + " cannot be written (" + result.reason +
               "); progress is shown but will NOT be saved this session");
    auto store = openInMemory();
    store->file_ = file;
    store->readOnly_ = true;
    // The rows go straight into the map, not through set(), so they are not dirty.
    for (auto& [key, value] : result.rows) store->values_.try_emplace(std::move(key), Entry{std::move(value)});
    return store;
  }
  if (result.status != Status::Ok) {
    log::error("Cannot use settings file " + quoted(file) + ": " + result.reason +
               "; using an in-memory store, progress will NOT be saved this session");
    auto store = openInMemory();
    store->file_.clear();
    return store;
  }
  std::unique_ptr<SettingsStore> store(new SettingsStore(std::move(result.db), file, true));
  store->values_.reserve(result.rows.size());
  for (auto& [key, value] : result.rows) store->values_.try_emplace(std::move(key), Entry{std::move(value)});
  if (!salvaged.empty()) {
    // Salvaged rows do go through set(): they are not in the fresh file yet, so they must be dirty
    // for endFrame() to write them.
    for (auto& [key, value] : salvaged) store->set(key, std::move(value));
    store->endFrame();
  }
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
  // A null database (SQLite out of memory) still gives a working map; endFrame() then drops writes.
  return std::unique_ptr<SettingsStore>(new SettingsStore(SettingsDatabase::openInMemory(), {}, false));
}

SettingsStore::~SettingsStore() {
  endFrame();
  // Only its own registration is cleared, so destroying an old store after a new one became
  // current leaves the new one in place.
  if (currentSlot() == this) currentSlot() = nullptr;
}

const SettingValue* SettingsStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second.value;
}

// The limits apply to stored values only: with a range of 1..3 an absent key still gives 0, a
// saved 7 gives 3, and a text, which counts as 0, gives 1.
int SettingsStore::getInt(std::string_view key) const {
  const SettingValue* v = find(key);
  if (!v) return 0;
  int value = 0;
  if (auto* i = std::get_if<int>(v)) value = *i;
  else if (auto* f = std::get_if<float>(v)) value = toInt(*f);
  if (!limits_) return value;
  const auto range = limits_(key);
  if (!range || (value >= range->first && value <= range->second)) return value;
  const int nearest = value < range->first ? range->first : range->second;
  // Remembers the last value reported for the key, so reading the same bad value each frame logs
  // once, while a different bad value logs again.
  auto it = warned_.find(key);
  if (it == warned_.end() || it->second != value) {
    warned_[std::string(key)] = value;
    log::warning("Saved '" + std::string(key) + "' = " + std::to_string(value) + " is outside " +
                 std::to_string(range->first) + ".." + std::to_string(range->second) + "; reading it as " +
                 std::to_string(nearest) + " (the saved value is kept)");
  }
  return nearest;
}

float SettingsStore::getFloat(std::string_view key) const {
  const SettingValue* v = find(key);
  if (!v) return 0.0f;
  if (auto* f = std::get_if<float>(v)) return *f;
  // Large ints lose precision here: 16777217 reads as 16777216.
  if (auto* i = std::get_if<int>(v)) return float(*i);
  return 0.0f;
}

std::string SettingsStore::getString(std::string_view key) const {
  const SettingValue* v = find(key);
  auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string();
}

bool SettingsStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

void SettingsStore::setInt(std::string_view key, int value) { set(key, value); }
void SettingsStore::setFloat(std::string_view key, float value) { set(key, std::isnan(value) ? 0.0f : value); }
void SettingsStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void SettingsStore::set(std::string_view key, SettingValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.try_emplace(std::string(key)).first;
  it->second.value = std::move(value);
  // The flag keeps an entry in the queue at most once: setting a key to 1, 2 and 3 in one frame
  // gives a single put of 3.
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(&*it);
  }
}

void SettingsStore::endFrame() {
  if (dirty_.empty()) return;
  if (db_) {
    bool ok = db_->begin();
    for (std::size_t i = 0; ok && i < dirty_.size(); ++i) ok = db_->put(dirty_[i]->first, dirty_[i]->second.value);
    if (ok) ok = db_->commit();
    if (!ok) {
      // Read before the rollback, which is itself an SQLite call and can replace the last error.
      const std::string error = db_->lastError();
      db_->rollback();
      if (!failing_)
        log::error("Could not save settings to " + quoted(file_) + ": " + error +
                   "; keeping the changes in memory and retrying every frame");
      failing_ = true;
      return;
    }
    if (failing_) log::info("Settings saved to " + quoted(file_) + " again");
    failing_ = false;
  }
  // Flags and queue must be cleared together: an entry left dirty but not queued would never be
  // queued again by set().
  for (auto* node : dirty_) node->second.dirty = false;
  dirty_.clear();
}

// The slot does not own the store; the caller keeps it alive while it is current.
void SettingsStore::setCurrent(SettingsStore* store) { currentSlot() = store; }

SettingsStore& SettingsStore::current() {
  if (SettingsStore* store = currentSlot()) return *store;
  static std::unique_ptr<SettingsStore> fallback;
  if (!fallback) {
    log::warning("SettingsStore::current() used before setCurrent(); using an in-memory store that saves nothing");
    fallback = openInMemory();
  }
  // Values written to the fallback are not carried over to a store made current later.
  return *fallback;
}

}  // namespace fp
