#pragma once
// Asset glue: std::shared_ptr<Sprite> fields load "Art/UI/button" from resources/Art/UI/button.svg,
// std::shared_ptr<Texture> fields load a PNG or JPEG from resources/<path>.png (or .jpg).
#include <memory>
#include <string>

#include "platform/core/AssetLoader.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace fp {

/// Loads a sprite asset by resource path; null and error when missing or unreadable.
std::shared_ptr<Sprite> loadSpriteAsset(Resources& r, const std::string& path, std::string& error);
/// Loads a raster texture asset by resource path; null and error when missing or unreadable.
std::shared_ptr<Texture> loadTextureAsset(Resources& r, const std::string& path, std::string& error);

template <>
struct AssetTraits<Sprite> {
  static std::shared_ptr<Sprite> load(Resources& r, const std::string& path, std::string& error) {
    return loadSpriteAsset(r, path, error);
  }
};

template <>
struct AssetTraits<Texture> {
  static std::shared_ptr<Texture> load(Resources& r, const std::string& path, std::string& error) {
    return loadTextureAsset(r, path, error);
  }
};

}  // namespace fp
