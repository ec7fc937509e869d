#pragma once
// Scenes by name or build index (scenes/build.json). A load asked for during a frame happens
// right after that frame; the objects marked to survive loads are kept.
#include <optional>
#include <string>
#include <vector>

namespace fp {

class Engine;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}  ///< The engine makes its own.

  /// Reads scenes/build.json ({"scenes": ["Splash", "Menu", ...]}); false with a logged error if unusable.
  bool loadBuildList();
  void setBuildList(std::vector<std::string> names) { build_ = std::move(names); }  ///< Sets the list in code.
  [[nodiscard]] const std::vector<std::string>& buildList() const { return build_; }  ///< Scene names by index.
  [[nodiscard]] int buildIndexOf(const std::string& name) const;  ///< Index of `name` in the list, or -1.

  /// Asks for a scene by name; it replaces the active scene after the current frame.
  void loadScene(const std::string& name);
  /// Asks for a scene by build index.
  void loadScene(int buildIndex);
  /// Asks to load the active scene again.
  void reloadActive();
  /// Loads at once (outside a frame); false, keeping the current scene, if the file is unusable.
  bool loadNow(const std::string& name);

  [[nodiscard]] const std::string& activeSceneName() const;  ///< The active scene's name.
  [[nodiscard]] int activeSceneIndex() const;                ///< The active scene's build index, or -1.
  [[nodiscard]] bool hasPendingLoad() const { return pending_.has_value(); }  ///< A load waits for the frame's end.
  /// Number of scene loads done so far.
  [[nodiscard]] int loadCount() const { return loads_; }

 private:
  friend class Engine;
  void applyPendingLoad();  // the engine calls it after each frame's deletions

  Engine& engine_;
  std::vector<std::string> build_;
  std::optional<std::string> pending_;
  int loads_ = 0;
};

}  // namespace fp
