#pragma once
// Authored content by resource path. Paths look like "Prefebs/Levels/1" or "Slicing/House/Blue 1";
// each asset type adds its extension. Everything loaded is cached for the run.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <string_view>
#include <utility>
#include <vector>

namespace fp {

class Prototype;

class Resources {
 public:
  Resources();

  /// The content folder, holding resources/ and scenes/. Defaults to the source tree's.
  void setContentRoot(std::filesystem::path root) { root_ = std::move(root); }
  [[nodiscard]] const std::filesystem::path& contentRoot() const { return root_; }
  /// The file for a resource path with the given extension (".json", ".svg", ".wav"); empty when the
  /// path is refused (see pathRefusal).
  [[nodiscard]] std::filesystem::path resolve(const std::string& path, const std::string& extension) const;
  /// The file of a scene by name: scenes/<name>.json; empty when the name is refused.
  [[nodiscard]] std::filesystem::path sceneFile(const std::string& name) const;
  /// Why a resource path or scene name may not be used, or "" when it may: paths come from content,
  /// the command line and scripts, and must stay inside the content folder.
  [[nodiscard]] static std::string pathRefusal(std::string_view path, std::string_view what = "resource path");

  /// A template by resource path, parsed once; null (with a logged error) when missing or unusable.
  std::shared_ptr<Prototype> loadTemplate(const std::string& path);
  /// Reads and parses a JSON file; logs every error. Null when the file is missing or malformed.
  std::shared_ptr<Prototype> loadFile(const std::filesystem::path& file, const std::string& shownName);

  using Cache = std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>;
  /// Shared cache used by every asset type.
  Cache& cache() { return *cache_; }
  void clearCache() { cache_->clear(); }
  /// Uses another engine's cache: runs that make many engines (level validation) parse and load once.
  void shareCache(std::shared_ptr<Cache> cache) { cache_ = std::move(cache); }
  [[nodiscard]] std::shared_ptr<Cache> sharedCache() const { return cache_; }

 private:
  std::filesystem::path root_;
  std::vector<std::string> loading_;  // templates being parsed, outermost first: a repeat is a cycle
  std::shared_ptr<Cache> cache_ = std::make_shared<Cache>();
};

}  // namespace fp
