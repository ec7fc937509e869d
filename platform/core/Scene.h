#pragma once
// A scene: the root objects it owns, its name and build index.
#include <memory>
#include <string>
#include <vector>

namespace fp {

class SceneObject;

class Scene {
 public:
  /// An empty scene; the engine makes these (Engine::replaceActiveScene, scene loads).
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();  ///< Frees the roots without lifecycle calls: the engine destroys them properly first.
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }  ///< The scene's name, as in the build list.
  [[nodiscard]] int buildIndex() const { return buildIndex_; }      ///< Its index in the build list, or -1.
  /// Its root objects in order. @warning iterate a copy if the loop creates or destroys at once.
  [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

 private:
  friend class SceneObject;
  friend class Engine;
  void adopt(std::unique_ptr<SceneObject> o);
  std::unique_ptr<SceneObject> release(SceneObject* o);

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace fp
