#pragma once
// One promoted game as it arrived: its name ("Ad" and its number), its link text and its picture.
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace game {

struct Load_CP_Data {
  std::string name;                        ///< "Ad" followed by the game's number.
  std::string Link;                        ///< The link text, as it arrived.
  std::shared_ptr<fp::Texture> CpTexture;  ///< The picture.
};

}  // namespace game
