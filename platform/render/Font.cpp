#include "platform/render/Font.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/render/RenderSupport.h"
#include "platform/render/TtfLibrary.h"

namespace fp {

Font::Font(std::string path, const TtfLibrary& ttf)
    : path_(std::move(path)), ttf_(&ttf), id_(render_detail::nextOwnerId()) {}

Font::~Font() {
  for (auto& [size, face] : sizes_) ttf_->closeFont(face);
}

std::shared_ptr<Font> Font::loadFile(const std::string& path, std::string* error) {
  std::string why;
  const TtfLibrary* ttf = TtfLibrary::get(why);
  if (!ttf) {
    if (error) *error = why;
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font(path, *ttf));
  if (!font->atSize(16)) {
    if (error) *error = path + ": cannot open font (" + SDL_GetError() + ")";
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
  if (!TtfLibrary::get(error)) return nullptr;  // no font can open: get() has said why, once
  slot = loadFile(defaultFontPath(bold), &error);
  if (!slot) log::error("render: default font missing: " + error + "; install the package fonts-dejavu-core");
  return slot;
}

TTF_Font* Font::atSize(int sizePx) const {
  if (sizePx <= 0) return nullptr;
  if (auto it = sizes_.find(sizePx); it != sizes_.end()) return it->second;
  // SDL_ttf sizes are points at 72 dpi, which is one pixel per point.
  TTF_Font* face = ttf_->openFont(path_.c_str(), sizePx);
  if (face) sizes_.emplace(sizePx, face);
  return face;
}

Vec2 Font::measureLine(int sizePx, std::string_view utf8) const {
  TTF_Font* face = atSize(sizePx);
  int w = 0, h = 0;
  if (face && ttf_->sizeUtf8(face, std::string(utf8).c_str(), &w, &h) != 0) w = h = 0;
  return {static_cast<float>(w), static_cast<float>(h)};
}

int Font::lineHeight(int sizePx) const {
  TTF_Font* face = atSize(sizePx);
  return face ? ttf_->fontLineSkip(face) : 0;
}

namespace {

std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  return 1;
}

}  // namespace

std::string Font::wrapLines(int sizePx, std::string_view utf8, int wrapWidth) const {
  std::string text(utf8);  // measured from each line's start to the end, as the wrapper does
  TTF_Font* face = atSize(sizePx);
  if (!face || wrapWidth <= 0) return text;
  // Each line takes as many characters as fit in the width, then gives back the word cut short:
  // it ends after the last space or tab among them (which it keeps), or mid-word if it has none.
  // A newline or carriage return always ends a line and is dropped.
  std::string out;
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    int extent = 0, fits = 0;
    if (ttf_->measureUtf8(face, text.c_str() + pos, wrapWidth, &extent, &fits) != 0) fits = 1;
    fits = std::max(fits, 1);
    std::size_t i = pos, cut = std::string::npos;
    bool newline = false;
    for (int chars = 0; i < text.size();) {
      const char c = text[i];
      i = std::min(text.size(), i + utf8Length(static_cast<unsigned char>(c)));
      ++chars;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        cut = i;
        if (c == '\r' || c == '\n') {
          newline = true;
          break;
        }
      }
      if (chars == fits) break;
    }
    std::size_t end = i, next = i;
    if (newline) end = i - 1;
    else if (cut != std::string::npos && i < text.size()) end = next = cut;
    if (!first) out += '\n';
    out.append(text, pos, end - pos);
    first = false;
    pos = next;
  }
  return out;
}

}  // namespace fp
