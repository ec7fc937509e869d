#pragma once
// A shared drawing material: named colour properties ("_Color"). Loaded by resource path
// "Materials/Line Green" -> resources/Materials/Line Green.json: {"color": "#3cb371"} or
// {"colors": {"_Color": "#3cb371"}}. Changing it changes every renderer that shares it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace fp {

class Resources;

class Material {
 public:
  /// A material whose "_Color" is color.
  [[nodiscard]] static std::shared_ptr<Material> create(Color color = {});
  /// The asset loader used by std::shared_ptr<Material> fields.
  static std::shared_ptr<Material> loadAsset(Resources& r, const std::string& path, std::string& error);

  /// Sets a colour property.
  void setColor(std::string_view property, Color c);
  /// A colour property; white when never set.
  [[nodiscard]] Color color(std::string_view property = "_Color") const;
  /// True when the property has been set.
  [[nodiscard]] bool hasColor(std::string_view property) const;

 private:
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace fp
