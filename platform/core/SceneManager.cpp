/*
 * Switches the active scene by name or build index. Outside a frame loadScene goes straight to
 * loadNow; during one it stores the name, and applyPendingLoad performs the load later. loadNow
 * gets the parsed scene from the shared cache or from disk, and replaces the active scene only
 * once it has one.
 */
#include "platform/core/SceneManager.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"

namespace fp {

bool SceneManager::loadBuildList() {
  auto file = engine_.resources().contentRoot() / "scenes" / "build.json";
  std::ifstream in(file);
  if (!in) {
    log::error("scenes/build.json: cannot read " + file.string());
    return false;
  }
  try {
    auto j = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (auto& n : j.at("scenes")) names.push_back(n.get<std::string>());
    // Filled from a local list only after every entry has converted, so a malformed file leaves
    // the previous list in place.
    build_ = std::move(names);
    return true;
  } catch (const std::exception& e) {
    log::error(std::string("scenes/build.json: expected {\"scenes\": [\"Name\", ...]}: ") + e.what());
    return false;
  }
}

int SceneManager::buildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i] == name) return int(i);
  return -1;
}

void SceneManager::loadScene(const std::string& name) {
  if (!engine_.inFrame()) {
    loadNow(name);
    return;
  }
  // There is one slot: asking for A and then B in the same frame loads only B.
  pending_ = name;
}

void SceneManager::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= int(build_.size())) {
    log::error("no scene at build index " + std::to_string(buildIndex) + " (the build list has " +
               std::to_string(build_.size()) + ")");
    return;
  }
  loadScene(build_[size_t(buildIndex)]);
}

void SceneManager::reloadActive() { loadScene(activeSceneName()); }

const std::string& SceneManager::activeSceneName() const { return engine_.activeScene().name(); }
int SceneManager::activeSceneIndex() const { return engine_.activeScene().buildIndex(); }

void SceneManager::applyPendingLoad() {
  if (!pending_) return;
  // Taken out and cleared before the load, so a request stored while loadNow runs is not wiped
  // afterwards.
  std::string name = std::move(*pending_);
  pending_.reset();
  loadNow(name);
}

bool SceneManager::loadNow(const std::string& name) {
  Resources& res = engine_.resources();
  // Scene files are parsed once and kept: the gameplay scene is reloaded for every level.
  auto key = std::make_pair(std::type_index(typeid(SceneManager)), name);
  std::shared_ptr<Prototype> proto;
  // Keyed by SceneManager's type, so a scene and a template of the same name stay apart. Only
  // successful parses are stored, so a failed scene is read again next time.
  if (auto it = res.cache().find(key); it != res.cache().end()) {
    proto = std::static_pointer_cast<Prototype>(it->second);
  } else if (std::string why = Resources::pathRefusal(name, "scene name"); !why.empty()) {
    log::error(why);
  } else {
    auto file = res.sceneFile(name);
    proto = res.loadFile(file, "scenes/" + name + ".json");
    if (proto) res.cache()[key] = proto;
  }
  if (!proto) {
    log::error("scene '" + name + "' cannot be loaded; staying in '" + activeSceneName() + "'");
    return false;
  }
  engine_.replaceActiveScene(name, buildIndexOf(name));
  proto->instantiateAll(engine_);
  // Counted before the notification, so whoever it reaches already sees the new count.
  ++loads_;
  engine_.notifySceneLoaded();
  return true;
}

}  // namespace fp
