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

/// Parse-time state: where we are in which file, the ids the file declares, the errors so far.
struct LoadContext {
  std::string file;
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
