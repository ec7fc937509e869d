#pragma once
// The SVG rasteriser (librsvg, with cairo for the target surface and glib/gobject for freeing),
// loaded on the first rasterisation instead of with the program: a run that reads no frame never
// maps it, nor the two dozen libraries it brings along (pango, fontconfig, xml2, icu, pixman, ...).
//
//   std::string why;
//   if (const fp::SvgLibrary* svg = fp::SvgLibrary::get(why)) svg->handleNewFromData(...);
//   // else: drawn clear; get() has logged why, once
#include <string>

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace fp {

/// The library files SvgLibrary loads; each is named in the error when it cannot serve.
struct SvgLibraryFiles {
  std::string rsvg = "librsvg-2.so.2";       ///< rsvg_handle_*
  std::string cairo = "libcairo.so.2";       ///< cairo_* (the surface librsvg draws into)
  std::string gobject = "libgobject-2.0.so.0";  ///< g_object_unref
  std::string glib = "libglib-2.0.so.0";     ///< g_error_free

  bool operator==(const SvgLibraryFiles&) const = default;
};

/// The SVG functions the engine calls, found in the libraries loaded at run time.
struct SvgLibrary {
  decltype(&rsvg_handle_new_from_data) handleNewFromData = nullptr;  ///< rsvg_handle_new_from_data
  decltype(&rsvg_handle_get_intrinsic_dimensions) handleGetIntrinsicDimensions = nullptr;  ///< ..._dimensions
  decltype(&rsvg_handle_get_intrinsic_size_in_pixels) handleGetIntrinsicSizeInPixels = nullptr;  ///< ..._in_pixels
  decltype(&rsvg_handle_render_document) handleRenderDocument = nullptr;  ///< rsvg_handle_render_document
  decltype(&cairo_image_surface_create_for_data) imageSurfaceCreateForData = nullptr;  ///< cairo_image_..._for_data
  decltype(&cairo_create) create = nullptr;                    ///< cairo_create
  decltype(&cairo_scale) scale = nullptr;                      ///< cairo_scale
  decltype(&cairo_surface_flush) surfaceFlush = nullptr;       ///< cairo_surface_flush
  decltype(&cairo_destroy) destroy = nullptr;                  ///< cairo_destroy
  decltype(&cairo_surface_destroy) surfaceDestroy = nullptr;   ///< cairo_surface_destroy
  decltype(&g_object_unref) objectUnref = nullptr;             ///< g_object_unref
  decltype(&g_error_free) errorFree = nullptr;                 ///< g_error_free

  /// The libraries, loaded on the first call (from any thread; later calls wait for that load).
  /// Null when one cannot be loaded or lacks a function: `error` then names the file and says why,
  /// and the failure is also logged, once per set of files (never from the preload's thread).
  [[nodiscard]] static const SvgLibrary* get(std::string& error);
  /// Which files get() loads from now on (default-constructed: the system's). Libraries already
  /// loaded stay loaded for the process, so pointers handed out earlier stay valid. For tests.
  static void useLibraryFiles(SvgLibraryFiles files);
  /// Starts get() on a thread of its own, once per process, for a run that will rasterise soon
  /// (a window's first frame). The owner of the run joins it with awaitPreload() before it
  /// quits; an exit handler joins it otherwise, but that one runs after the handlers registered
  /// later (the load's own among them), so it is only the fallback.
  static void preloadInBackground();
  /// Waits for a load begun by preloadInBackground(); returns at once when there is none.
  static void awaitPreload();
};

}  // namespace fp
