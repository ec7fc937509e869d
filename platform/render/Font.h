#pragma once
// A TrueType font file opened with the text library (TtfLibrary) at whatever pixel sizes are asked for.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

struct _TTF_Font;

namespace fp {

struct TtfLibrary;

/// A font face; sizes are opened lazily and kept.
class Font {
 public:
  /// Opens a .ttf/.otf file, loading the text library first if need be; null and *error if it
  /// cannot be opened or the library cannot be loaded.
  static std::shared_ptr<Font> loadFile(const std::string& path, std::string* error = nullptr);
  /// DejaVu Sans (or Bold), shared; null and an error log naming the missing package if absent
  /// (or the missing text library, logged once).
  static std::shared_ptr<Font> defaultFont(bool bold = false);
  /// Where defaultFont looks: FP_FONT_DIR if set, else the Debian fonts-dejavu-core location.
  [[nodiscard]] static std::string defaultFontPath(bool bold = false);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  [[nodiscard]] const std::string& path() const { return path_; }  ///< File it was opened from.
  [[nodiscard]] std::uint64_t id() const { return id_; }          ///< Process-unique id (cache key).
  [[nodiscard]] Vec2 measureLine(int sizePx, std::string_view utf8) const;  ///< Size of one unwrapped line.
  [[nodiscard]] int lineHeight(int sizePx) const;                  ///< Distance between baselines.
  /// utf8 broken into the lines wrapping at wrapWidth pixels gives at sizePx (the renderer's own
  /// word wrap, newlines included), joined by '\n'; a wrapWidth of 0 or less leaves it whole.
  /// Text drawn below scale 1 is laid out by it, so it breaks where it does at full size.
  [[nodiscard]] std::string wrapLines(int sizePx, std::string_view utf8, int wrapWidth) const;
  /// The face at sizePx (em size in pixels), or null; owned by this font.
  [[nodiscard]] _TTF_Font* atSize(int sizePx) const;
  /// The text library the faces come from; loaded for as long as the process runs.
  [[nodiscard]] const TtfLibrary& library() const { return *ttf_; }

 private:
  Font(std::string path, const TtfLibrary& ttf);

  std::string path_;
  const TtfLibrary* ttf_;
  std::uint64_t id_;
  mutable std::map<int, _TTF_Font*> sizes_;
};

}  // namespace fp
