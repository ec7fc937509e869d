/*
 * Replaces the figure's part images once, on waking, with art from the folder that folder() picks.
 * A part whose image is gone or whose sprite does not load keeps its look.
 */
#include "game/app_shell/SkinLook.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/AssetLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/render/SpriteAsset.h"
#include "platform/storage/SettingsStore.h"

namespace game {

std::string SkinLook::folder() const {
  // The setting counts from 0 and folders from 1: a stored 2 gives 3, and a negative value gives
  // 1.
  const int k = std::max(0, fp::SettingsStore::current().getInt("Player")) + 1;
  const std::string chosen = "Art/Characters/" + Colour + " " + std::to_string(k);
  // A skin of a newer game version, or one without art, falls back to the first.
  const auto body = engine().resources().resolve(chosen + "/body", ".svg");
  if (k > 1 && !body.empty() && std::filesystem::exists(body)) return chosen;
  return "Art/Characters/" + Colour + " 1";
}

void SkinLook::awake() {
  const std::string dir = folder();
  for (size_t i = 0; i < Parts.size() && i < PartNames.size(); ++i)
    if (fp::Image* part = Parts[i].get())
      if (auto sprite = fp::loadAsset<fp::Sprite>(engine().resources(), dir + "/" + PartNames[i]))
        part->setSprite(sprite);
}

}  // namespace game
