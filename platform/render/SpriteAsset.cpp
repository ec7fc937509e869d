/*
 * Turns a resource path into a loaded sprite or texture. Each loader resolves the path with an
 * extension, reads the file it finds, and reports failure as null plus a message in error. The
 * AssetTraits specialisations forward here.
 */
#include "platform/render/SpriteAsset.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Resources.h"

namespace fp {

std::shared_ptr<Sprite> loadSpriteAsset(Resources& r, const std::string& path, std::string& error) {
  const auto file = r.resolve(path, ".svg");
  if (!std::filesystem::exists(file)) {
    error = "no sprite '" + path + "' (" + file.string() + " does not exist)";
    return nullptr;
  }
  return Sprite::loadFile(file.string(), &error);
}

std::shared_ptr<Texture> loadTextureAsset(Resources& r, const std::string& path, std::string& error) {
  for (const char* ext : {".png", ".jpg"}) {
    const auto file = r.resolve(path, ext);
    std::ifstream in(file, std::ios::binary);
    // A .png that cannot be opened falls through to .jpg. One that opens but does not decode ends
    // the search, with the decoder's message in error.
    if (!in) continue;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Texture::fromEncoded(bytes, &error);
  }
  error = "no texture '" + path + "' (" + r.resolve(path, ".png").string() + " does not exist)";
  return nullptr;
}

}  // namespace fp
