/*
 * Reads the chosen skin from "House" once at start, loads the picture for that skin and the
 * house's colour, and tags the object by colour. The same skin number then picks the collider
 * size, so Collider_Rect has to follow the order of the skins.
 */
#include "game/level_play/HouseType.h"

#include <string>

#include "game/level_play/ColourShape.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteAsset.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Image.h"

namespace game {

void HouseType::start() {
  Collider2d = object().getComponent<fp::BoxCollider2D>();
  fp::Image* image = object().getComponent<fp::Image>();
  int k = fp::SettingsStore::current().getInt("House");
  fp::log::debug(std::to_string(k));

  std::string path, tag;
  switch (_color) {
    case Color_Type::Blue: path = "Slicing/House/Blue ", tag = "BlueMan"; break;
    case Color_Type::Green: path = "Slicing/House/Green ", tag = "GreenMan"; break;
    case Color_Type::Pink: path = "Slicing/House/Pink ", tag = "PinkMan"; break;
    // Takes in every colour without a case above.
    default: path = "Slicing/House/Yellow ", tag = "YellowMan"; break;
  }
  // The setting counts from 0 and the assets from 1: a blue house with "House" at 2 loads
  // "Slicing/House/Blue 3".
  auto sprite = fp::loadAsset<fp::Sprite>(engine().resources(), path + std::to_string(k + 1));
  object().setTag(tag);
  if (image) {
    image->sprite = sprite;
    transform().setLocalScale({0.7f, 0.7f, 0});
    image->setNativeSize();
  }
  if (colourShapesOn(object())) addShapeBadge(engine(), object(), _color, kHouseBadgeAt, kHouseBadgeSize);
  // A skin without a size of its own keeps the template's collider.
  if (fp::BoxCollider2D* c = Collider2d.get(); c && k >= 0 && k < int(Collider_Rect.size()))
    c->setSize(Collider_Rect[size_t(k)]);
}

}  // namespace game
