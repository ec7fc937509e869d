#include "platform/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Codec.h"
#include "platform/core/Log.h"
#include "platform/core/Prototype.h"

#ifndef FP_SOURCE_DIR
#define FP_SOURCE_DIR "."
#endif

namespace fp {

Resources::Resources() {
  const char* env = std::getenv("FOURPATHS_CONTENT");
  root_ = env && *env ? env : FP_SOURCE_DIR;
}

std::filesystem::path Resources::resolve(const std::string& path, const std::string& extension) const {
  return root_ / "resources" / (path + extension);
}

std::filesystem::path Resources::sceneFile(const std::string& name) const {
  return root_ / "scenes" / (name + ".json");
}

std::shared_ptr<Prototype> Resources::loadFile(const std::filesystem::path& file, const std::string& shownName) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::error(shownName + ": cannot read " + file.string() + " (missing file)");
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::vector<std::string> errors;
  auto proto = Prototype::parseText(ss.str(), shownName, *this, errors);
  for (auto& e : errors) log::error(e);
  return proto;
}

std::shared_ptr<Prototype> Resources::loadTemplate(const std::string& path) {
  auto key = std::make_pair(std::type_index(typeid(Prototype)), path);
  if (auto it = cache_->find(key); it != cache_->end()) return std::static_pointer_cast<Prototype>(it->second);
  std::filesystem::path file = resolve(path, ".json");
  std::shared_ptr<Prototype> proto;
  if (!std::filesystem::exists(file))
    log::error("no template '" + path + "' (" + file.string() + " does not exist); nothing is loaded");
  else
    proto = loadFile(file, "resources/" + path + ".json");
  if (proto && proto->roots().size() != 1) {
    // Said once, here, with the place to fix, rather than at every instantiate.
    log::error("resources/" + path + ".json:/objects: a template has exactly one root object, this one has " +
               std::to_string(proto->roots().size()));
    proto = nullptr;
  }
  (*cache_)[key] = proto;  // remember misses too, so a missing level is reported once
  return proto;
}

std::shared_ptr<void> loadAssetCached(Resources& r, std::type_index type, const std::string& path,
                                      const std::function<std::shared_ptr<void>(std::string&)>& load,
                                      std::string& error) {
  auto key = std::make_pair(type, path);
  auto& cache = r.cache();
  if (auto it = cache.find(key); it != cache.end() && it->second) return it->second;
  auto asset = load(error);
  if (asset) cache[key] = asset;
  return asset;
}

}  // namespace fp
