#pragma once
// The text library (SDL_ttf), loaded with the first font instead of with the program: a run that
// shows no text never maps it, nor what it brings along (freetype, harfbuzz, glib, graphite2, ...),
// and a window's display connection no longer waits behind their loading before main.
//
//   std::string why;
//   if (const fp::TtfLibrary* ttf = fp::TtfLibrary::get(why)) ttf->openFont(path, size);
//   // else: no text; get() has logged why, once
#include <string>

#include <SDL_ttf.h>

namespace fp {

/// The text functions the engine calls, found in the library loaded at run time; the library is
/// initialised (TTF_Init) as it loads and never shut down, since fonts may outlive their callers.
struct TtfLibrary {
  decltype(&TTF_Init) init = nullptr;                                            ///< TTF_Init
  decltype(&TTF_OpenFont) openFont = nullptr;                                    ///< TTF_OpenFont
  decltype(&TTF_CloseFont) closeFont = nullptr;                                  ///< TTF_CloseFont
  decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;                            ///< TTF_FontLineSkip
  decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;                                    ///< TTF_SizeUTF8
  decltype(&TTF_MeasureUTF8) measureUtf8 = nullptr;                              ///< TTF_MeasureUTF8
  decltype(&TTF_SetFontWrappedAlign) setFontWrappedAlign = nullptr;              ///< TTF_SetFontWrappedAlign
  decltype(&TTF_RenderUTF8_Blended_Wrapped) renderUtf8BlendedWrapped = nullptr;  ///< TTF_RenderUTF8_Blended_Wrapped

  /// The system's file, named in the error when it cannot serve.
  static constexpr const char* kDefaultFile = "libSDL2_ttf-2.0.so.0";

  /// The library, loaded and initialised on the first call (from any thread; later calls wait for
  /// that load). Null when it cannot be loaded, lacks a function or fails to start: `error` then
  /// names the file and says why, and the failure is also logged, once per file (never from the
  /// preload's thread). Errors of the library's own calls are read with SDL_GetError.
  [[nodiscard]] static const TtfLibrary* get(std::string& error);
  /// Which file get() loads from now on (empty: the system's). A library already loaded stays
  /// loaded for the process, so pointers handed out earlier stay valid. For tests.
  static void useLibraryFile(std::string file);
  /// Starts get() on a thread of its own, once per process, for a run that will show text soon (a
  /// window's menu). The owner of the run joins it with awaitPreload() before it quits; an exit
  /// handler joins it otherwise, but only after the handlers registered later (the load's own).
  static void preloadInBackground();
  /// Waits for a load begun by preloadInBackground(); returns at once when there is none.
  static void awaitPreload();
};

}  // namespace fp
