#pragma once
// A parsed scene or template: objects with their components and checked field assignments.
// Parsed once from JSON text, then instantiated from memory as often as needed.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace fp {

class Engine;
class Resources;
class SceneObject;

struct ProtoComponent {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<FieldApply> fields;
};

struct ProtoObject {
  std::string id;  ///< File-local id that references use; may be empty.
  std::string name = "Object";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{};
  float rotation = 0;
  Vec3 scale{1, 1, 1};
  std::vector<ProtoComponent> components;
  std::vector<ProtoObject> children;
  /// An instance of another template placed here; the keys set above override its root.
  std::shared_ptr<class Prototype> nested;
  struct Overrides {
    bool name = false, tag = false, layer = false, active = false, position = false, rotation = false, scale = false;
  } overrides;
};

class Prototype {
 public:
  /// Parses scene or template JSON; every problem is appended to `errors` as "file:/pointer: text".
  /// What can be loaded is kept: a bad field, component or object is skipped, not fatal.
  [[nodiscard]] static std::shared_ptr<Prototype> parse(const nlohmann::json& j, const std::string& file,
                                                       Resources& resources, std::vector<std::string>& errors);
  /// Parses JSON text; malformed text gives one error with line and column.
  [[nodiscard]] static std::shared_ptr<Prototype> parseText(const std::string& text, const std::string& file,
                                                           Resources& resources, std::vector<std::string>& errors);
  /// The asset loader used for fields holding a template: "Prefebs/Levels/1" -> resources/Prefebs/Levels/1.json.
  static std::shared_ptr<Prototype> loadAsset(Resources& r, const std::string& path, std::string& error);

  /// Creates the template's single root object (under `parent`, or a root of the active scene).
  SceneObject* instantiate(Engine& engine, SceneObject* parent = nullptr) const;
  /// Like instantiate, but wakes nothing: for a loader that wakes a larger tree once it is complete.
  SceneObject* build(Engine& engine, SceneObject* parent = nullptr) const;
  /// Creates every root object of a scene file in the active scene.
  std::vector<SceneObject*> instantiateAll(Engine& engine) const;

  [[nodiscard]] const std::vector<ProtoObject>& roots() const { return roots_; }
  [[nodiscard]] const std::string& file() const { return file_; }
  [[nodiscard]] size_t objectCount() const;

 private:
  struct Builder;
  std::vector<ProtoObject> roots_;
  std::string file_;
};

}  // namespace fp
