/*
 * Maps content names to files under one root folder and keeps parsed or loaded results in a cache
 * keyed by type and path. On a cache miss, loadTemplate checks the name as plain text, resolves it
 * and parses the file through loadFile. That call hands this object to the parser, so a nested
 * template comes back to loadTemplate while the outer one is still open, and loading_ lists the
 * open ones to stop cycles. loadAssetCached gives other asset types the same cache with their own
 * loader.
 */
#include "platform/core/Resources.h"

#include <algorithm>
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
  // A variable that is set but empty counts as unset, so the root does not become an empty path.
  root_ = env && *env ? env : FP_SOURCE_DIR;
}

namespace {

// Templates inside templates, at most: each file's own nesting is capped by the JSON reader, so
// this keeps the whole object tree (and the recursion that builds it) bounded.
constexpr size_t kMaxTemplateNesting = 16;

std::string shown(std::string_view path) {
  std::string out;
  for (unsigned char c : path) out += c < 0x20 || c == 0x7f ? '?' : char(c);
  return out;
}

}  // namespace

std::string Resources::pathRefusal(std::string_view path, std::string_view what) {
  auto refuse = [&](const char* why) {
    return "the " + std::string(what) + " '" + shown(path) + "' is refused: " + why;
  };
  if (path.empty()) return refuse("it is empty");
  // Read as unsigned: in a signed char, UTF-8 bytes from 0x80 up would be negative and be refused
  // as below 0x20.
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7f) return refuse("it holds a control character");
  if (path.find('\\') != std::string_view::npos) return refuse("it holds '\\' (paths are written with '/')");
  const char* outside = "it must stay inside the content folder (no '..', no leading '/')";
  if (path.front() == '/') return refuse(outside);
  // Compares whole segments: "a/../b" is refused at its second segment, while "a..b" is a single
  // segment and passes. For the last segment find returns npos, min cuts that to the size, and
  // start then moves past the size and ends the loop.
  for (size_t start = 0; start <= path.size();) {
    size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return refuse(outside);
    start = end + 1;
  }
  return {};
}

std::filesystem::path Resources::resolve(const std::string& path, const std::string& extension) const {
  if (!pathRefusal(path).empty()) return {};
  // The extension is appended as text, so a dot in the name survives: "v1.2" with ".json" gives
  // "v1.2.json".
  return root_ / "resources" / (path + extension);
}

std::filesystem::path Resources::sceneFile(const std::string& name) const {
  if (!pathRefusal(name, "scene name").empty()) return {};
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
  if (auto open = std::find(loading_.begin(), loading_.end(), path);
      open != loading_.end() || loading_.size() >= kMaxTemplateNesting) {
    // Not remembered: the outer templates are still loading, and the chain exists only now.
    std::string chain;
    // With A, B and C open, asking for B prints "B -> C -> B"; at the nesting limit the whole
    // chain is printed.
    for (auto it = open == loading_.end() ? loading_.begin() : open; it != loading_.end(); ++it) chain += *it + " -> ";
    if (open == loading_.end())
      log::error("templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep: " + chain + path);
    else
      log::error("template cycle: " + chain + path);
    return nullptr;
  }
  std::shared_ptr<Prototype> proto;
  if (std::string why = pathRefusal(path); !why.empty()) {
    log::error(why);
  } else if (std::filesystem::path file = resolve(path, ".json"); !std::filesystem::exists(file)) {
    log::error("no template '" + path + "' (" + file.string() + " does not exist); nothing is loaded");
  } else {
    loading_.push_back(path);
    // Pops on every way out of the block, an exception included; a path left behind would make the
    // next request for it look like a cycle.
    struct Pop {
      std::vector<std::string>& v;
      ~Pop() { v.pop_back(); }
    } pop{loading_};
    proto = loadFile(file, "resources/" + path + ".json");
  }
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
  // A null entry counts as a miss, and failures are not stored below, so a failed asset is tried
  // again on the next request, unlike a failed template.
  if (auto it = cache.find(key); it != cache.end() && it->second) return it->second;
  if (std::string why = Resources::pathRefusal(path); !why.empty()) {
    error = why;
    return nullptr;
  }
  auto asset = load(error);
  if (asset) cache[key] = asset;
  return asset;
}

}  // namespace fp
