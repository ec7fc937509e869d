#pragma once
// Assets by resource path ("Slicing/House/Blue 1"), loaded once and cached by the engine's
// resources. No JSON here: art and sounds are loaded at run time without the scene codecs.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace fp {

class Resources;

/// How an asset type is loaded by path; specialise, or give the asset a static loadAsset.
template <class A>
struct AssetTraits {
  static std::shared_ptr<A> load(Resources& r, const std::string& path, std::string& error) {
    return A::loadAsset(r, path, error);
  }
};

/// Logs an asset error once, as an error line.
void logAssetError(const std::string& message);

/// The cached asset of `type` at `path`, loaded with `load` the first time; null with *error when it cannot.
std::shared_ptr<void> loadAssetCached(Resources& r, std::type_index type, const std::string& path,
                                      const std::function<std::shared_ptr<void>(std::string&)>& load,
                                      std::string& error);

/// Loads an asset by resource path at run time, cached; null and one logged error when it cannot.
template <class A>
std::shared_ptr<A> loadAsset(Resources& r, const std::string& path) {
  std::string err;
  auto asset = std::static_pointer_cast<A>(loadAssetCached(
      r, typeid(A), path,
      [&](std::string& e) { return std::static_pointer_cast<void>(AssetTraits<A>::load(r, path, e)); }, err));
  if (!asset) logAssetError(err.empty() ? "cannot load asset '" + path + "'" : err);
  return asset;
}

}  // namespace fp
