#pragma once
// What a header needs to declare a codec of its own (Codec<MyStruct>) without the JSON library:
// the load and instance contexts, resolvers, and the Codec template. Its parse is defined in a
// .cpp that includes platform/core/Codec.h.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace fp {

class Resources;
class SceneObject;

/// The range a number read from content must fall in. Every number is finite and moderate; a field
/// that holds a size, a scale or a duration gets that kind's limits (chosen from its name).
struct NumberRule {
  double min = -1e6, max = 1e6;
  const char* kind = nullptr;  ///< "a size", "a scale", "a duration"; null for a plain number
  const char* unit = "";
  static NumberRule size() { return {0, 1e5, "a size", ""}; }
  static NumberRule scale() { return {-1e3, 1e3, "a scale", ""}; }
  static NumberRule duration() { return {0, 86400, "a duration", " seconds"}; }
};

/// Parse-time state: where we are in which file, the ids the file declares, the errors so far.
struct LoadContext {
  std::string file;
  NumberRule rule;  ///< limits for the numbers of the value being read
  std::string pointer;  ///< JSON pointer of the value being read, e.g. /objects/2/components/0/speed
  std::set<std::string> ids;
  std::vector<std::string> errors;
  Resources* resources = nullptr;
  /// Records an error at the current file and JSON pointer.
  void error(const std::string& what) { errors.push_back(file + ":" + (pointer.empty() ? "/" : pointer) + ": " + what); }
};

/// Instantiation-time state: the objects made so far, by their file ids.
struct InstanceContext {
  std::map<std::string, SceneObject*, std::less<>> objects;
  std::string file;
  /// The object made for file id `id`, or null.
  [[nodiscard]] SceneObject* object(const std::string& id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : it->second;
  }
};

/// Yields a field's value when an instance is made (references resolve then).
template <class V>
using Resolver = std::function<V(InstanceContext&)>;

template <class V, class = void>
struct Codec;  // no codec: a field of this type cannot be declared

}  // namespace fp
