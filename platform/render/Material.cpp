/*
 * Builds materials from a colour or a JSON asset and stores their colours by property name.
 * Loading fills a new material key by key and gives up at the first bad one, returning null with
 * the error set, so callers get no half-loaded material.
 */
#include "platform/render/Material.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Codec.h"
#include "platform/core/Resources.h"

namespace fp {

std::shared_ptr<Material> Material::create(Color color) {
  auto m = std::make_shared<Material>();
  m->setColor("_Color", color);
  return m;
}

namespace {
bool readColor(const nlohmann::json& j, const std::string& file, const std::string& where, Color& out,
               std::string& error) {
  LoadContext ctx;
  ctx.file = file;
  ctx.pointer = where;
  auto r = Codec<Color>::parse(j, ctx);
  if (!r) {
    // The first error the codec recorded wins; the generic text covers a failure that recorded
    // none.
    error = ctx.errors.empty() ? file + ": bad colour" : ctx.errors.front();
    return false;
  }
  InstanceContext ic;
  out = (*r)(ic);
  return true;
}
}  // namespace

std::shared_ptr<Material> Material::loadAsset(Resources& r, const std::string& path, std::string& error) {
  const auto file = r.resolve(path, ".json");
  const std::string shown = "resources/" + path + ".json";
  std::ifstream in(file);
  if (!in) {
    error = "no material '" + path + "' (" + file.string() + " does not exist)";
    return nullptr;
  }
  // With exceptions off, malformed text gives a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = shown + ": not a JSON object";
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  for (auto& [key, value] : j.items()) {
    if (key == "color") {
      Color c;
      if (!readColor(value, shown, "/color", c, error)) return nullptr;
      m->setColor("_Color", c);
    } else if (key == "colors" && value.is_object()) {
      // Keys are visited in sorted order, so "color" comes before "colors" and a "_Color" in here
      // replaces it.
      for (auto& [prop, v] : value.items()) {
        Color c;
        if (!readColor(v, shown, "/colors/" + prop, c, error)) return nullptr;
        m->setColor(prop, c);
      }
    } else {
      error = shown + ":/" + key + ": unknown material key (use \"color\" or \"colors\")";
      return nullptr;
    }
  }
  return m;
}

void Material::setColor(std::string_view property, Color c) { colors_[std::string(property)] = c; }

Color Material::color(std::string_view property) const {
  // The map's transparent comparator finds a string_view without building a string; setColor needs
  // one for the stored key.
  auto it = colors_.find(property);
  return it == colors_.end() ? Color{} : it->second;
}

bool Material::hasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

}  // namespace fp
