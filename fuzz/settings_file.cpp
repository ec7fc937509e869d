// A settings file as it may be found on disk: opened (checked, set aside, salvaged or read-only),
// read, written and closed. Each input is one file in a folder of its own.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "game/level_play/SavedKeys.h"
#include "platform/storage/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietOnce();
  namespace fs = std::filesystem;
  static const fs::path dir = fuzz::scratchFolder() / ("fp-fuzz-settings-" + std::to_string(getpid()));
  static const fp::SettingsStoreDef def = game::savedKeysStoreDef();
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "settings.db", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  {
    auto store = fp::SettingsStore::open(dir / "settings.db", def);
    store->setIntLimits([](std::string_view key) { return game::savedKeyRange(key, 12, {2, 2}); });
    int sum = 0;
    for (const char* key : {"Hint", "Unlock_Levels", "CoinCounter", "Player", "House", "StarsLevel3"})
      sum += store->getInt(key) & 1;
    store->setInt("Hint", sum);
    store->endFrame();
  }
  return 0;
}
