#include "platform/render/Font.h"

#include <SDL_ttf.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/render/RenderSupport.h"

namespace fp {

Font::Font(std::string path) : path_(std::move(path)), id_(render_detail::nextOwnerId()) {}

Font::~Font() {
  for (auto& [size, face] : sizes_) TTF_CloseFont(face);
}

std::shared_ptr<Font> Font::loadFile(const std::string& path, std::string* error) {
  render_detail::ensureLibraries();
  std::shared_ptr<Font> font(new Font(path));
  if (!font->atSize(16)) {
    if (error) *error = path + ": cannot open font (" + TTF_GetError() + ")";
    return nullptr;
  }
  return font;
}

std::string Font::defaultFontPath(bool bold) {
  const char* dir = std::getenv("FP_FONT_DIR");
  const std::string base = dir && *dir ? dir : "/usr/share/fonts/truetype/dejavu";
  return base + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

std::shared_ptr<Font> Font::defaultFont(bool bold) {
  static std::shared_ptr<Font> cached[2];
  auto& slot = cached[bold ? 1 : 0];
  if (slot) return slot;
  std::string error;
  slot = loadFile(defaultFontPath(bold), &error);
  if (!slot) log::error("render: default font missing: " + error + "; install the package fonts-dejavu-core");
  return slot;
}

TTF_Font* Font::atSize(int sizePx) const {
  if (sizePx <= 0) return nullptr;
  if (auto it = sizes_.find(sizePx); it != sizes_.end()) return it->second;
  // SDL_ttf sizes are points at 72 dpi, which is one pixel per point.
  TTF_Font* face = TTF_OpenFont(path_.c_str(), sizePx);
  if (face) sizes_.emplace(sizePx, face);
  return face;
}

Vec2 Font::measureLine(int sizePx, std::string_view utf8) const {
  TTF_Font* face = atSize(sizePx);
  int w = 0, h = 0;
  if (face && TTF_SizeUTF8(face, std::string(utf8).c_str(), &w, &h) != 0) w = h = 0;
  return {static_cast<float>(w), static_cast<float>(h)};
}

int Font::lineHeight(int sizePx) const {
  TTF_Font* face = atSize(sizePx);
  return face ? TTF_FontLineSkip(face) : 0;
}

}  // namespace fp
