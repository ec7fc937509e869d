#include "platform/render/TtfLibrary.h"

#include <memory>

#include <SDL.h>

#include "platform/core/LazyLibrary.h"

namespace fp {
namespace {

std::unique_ptr<TtfLibrary> load(const std::string& file, SymbolLoader& from) {
  auto lib = std::make_unique<TtfLibrary>();
  void* ttf = from.open(file);
  from.find(ttf, file, lib->init, "TTF_Init");
  from.find(ttf, file, lib->openFont, "TTF_OpenFont");
  from.find(ttf, file, lib->closeFont, "TTF_CloseFont");
  from.find(ttf, file, lib->fontLineSkip, "TTF_FontLineSkip");
  from.find(ttf, file, lib->sizeUtf8, "TTF_SizeUTF8");
  from.find(ttf, file, lib->measureUtf8, "TTF_MeasureUTF8");
  from.find(ttf, file, lib->setFontWrappedAlign, "TTF_SetFontWrappedAlign");
  from.find(ttf, file, lib->renderUtf8BlendedWrapped, "TTF_RenderUTF8_Blended_Wrapped");
  // Never shut down: a font may be closed by a static's destructor after everyone else is done.
  if (!from.failed() && lib->init() != 0) from.fail(from.what() + " " + file + " cannot start: " + SDL_GetError());
  return lib;
}

// Never destroyed: fonts in statics are closed while the process's statics go.
LazyLibrary<TtfLibrary, std::string>& library() {
  static auto* lib = new LazyLibrary<TtfLibrary, std::string>("the text library", "text is drawn clear", load,
                                                               TtfLibrary::kDefaultFile);
  return *lib;
}

}  // namespace

const TtfLibrary* TtfLibrary::get(std::string& error) { return library().get(error); }
void TtfLibrary::useLibraryFile(std::string file) { library().useFiles(std::move(file)); }
void TtfLibrary::preloadInBackground() { library().preloadInBackground(awaitPreload); }
void TtfLibrary::awaitPreload() { library().awaitPreload(); }

}  // namespace fp
